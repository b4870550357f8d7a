#!/usr/bin/env python3
"""Turns the UTF-8 text files, one per language and given in language order,
into the compiled-in UTF-16 text tables (a C++ source file).

A file lists entries as <id><TAB><text>; '#' lines and blank lines are
skipped; \\n, \\r, \\t and \\\\ are the only escapes. An id a file leaves out
becomes a null entry (the lookup then falls back to English). Any malformed
line stops the build with its file and line number."""
import argparse
import re
import sys

SID_COUNT = 1734
ENTRY = re.compile(r'(\d+)\t(.*)')
ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '\\': '\\'}


class TextFileError(Exception):
    pass


def unescape(text, where):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\':
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                raise TextFileError('%s: unknown escape %r' % (where, text[i:i + 2]))
            out.append(ESCAPES[text[i + 1]])
            i += 2
            continue
        if ord(c) < 0x20 or ord(c) == 0x7F:
            raise TextFileError('%s: control character U+%04X (write it as an escape)' % (where, ord(c)))
        out.append(c)
        i += 1
    return ''.join(out)


def read_texts(path):
    try:
        with open(path, encoding='utf-8', newline='') as f:
            lines = f.read().split('\n')
    except UnicodeDecodeError as e:
        raise TextFileError('%s: not UTF-8 (%s)' % (path, e))
    texts = [None] * SID_COUNT
    for number, line in enumerate(lines, 1):
        line = line[:-1] if line.endswith('\r') else line
        if not line or line.startswith('#'):
            continue
        where = '%s:%d' % (path, number)
        m = ENTRY.fullmatch(line)
        if not m:
            raise TextFileError('%s: expected <id><TAB><text>' % where)
        sid = int(m.group(1))
        if sid >= SID_COUNT:
            raise TextFileError('%s: id %d beyond the tables (0 to %d)' % (where, sid, SID_COUNT - 1))
        if texts[sid] is not None:
            raise TextFileError('%s: id %d given twice' % (where, sid))
        texts[sid] = unescape(m.group(2), where)
    return texts


def literal(text):
    """A C++ UTF-16 string literal holding text."""
    out = []
    for c in text:
        code = ord(c)
        if c in '"\\':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif c == '\r':
            out.append('\\r')
        elif c == '\t':
            out.append('\\t')
        elif 0x20 <= code < 0x7F:
            out.append(c)
        elif code <= 0xFFFF:
            out.append('\\u%04X' % code)
        else:
            out.append('\\U%08X' % code)
    return 'u"%s"' % ''.join(out)


def source(languages):
    lines = ['// Made at build time by datastore/texts/make_text_tables.py from',
             '// datastore/texts/*.txt. Do not edit.',
             '#include "datastore/texts/SidTextTables.h"',
             '',
             'namespace {', '']
    for index, texts in enumerate(languages):
        lines.append('const char16_t* const kLanguage%d[kSidCount] = {' % index)
        lines += ['    %s,' % ('nullptr' if t is None else literal(t)) for t in texts]
        lines += ['};', '']
    lines.append('} // namespace')
    lines.append('')
    lines.append('static_assert(kLanguageCount == %d, "one text file per language");' % len(languages))
    lines.append('static_assert(kSidCount == %d, "the text files and the tables agree on the ids");' % SID_COUNT)
    lines.append('')
    lines.append('const char16_t* const* const kSidTextTables[kLanguageCount] = {')
    lines += ['    kLanguage%d,' % i for i in range(len(languages))]
    lines += ['};', '']
    return '\n'.join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--output', required=True)
    parser.add_argument('files', nargs='+', help='text files in language order')
    args = parser.parse_args()
    try:
        languages = [read_texts(path) for path in args.files]
    except (TextFileError, OSError) as e:
        print('make_text_tables: %s' % e, file=sys.stderr)
        return 1
    with open(args.output, 'w', encoding='ascii', newline='\n') as out:
        out.write(source(languages))
    return 0


if __name__ == '__main__':
    sys.exit(main())
