#!/usr/bin/env python3
"""The converter of the language files: what it takes from a translator's file
and which mistakes stop the build."""
import importlib.util
import os
import sys
import tempfile
import unittest

SOURCE_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
module_spec = importlib.util.spec_from_file_location(
    'make_text_tables', os.path.join(SOURCE_DIR, 'datastore', 'texts', 'make_text_tables.py'))
tables = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(tables)


class TextFileTest(unittest.TestCase):
    def read(self, content):
        with tempfile.NamedTemporaryFile('wb', suffix='.txt', delete=False) as f:
            f.write(content if isinstance(content, bytes) else content.encode('utf-8'))
        self.addCleanup(os.unlink, f.name)
        return tables.read_texts(f.name)

    def test_reads_entries_escapes_and_skips_comments(self):
        texts = self.read('# a comment\n\n0\t \n5\tA\\tB\\r\\nC\\\\D\n7\t ms \n')
        self.assertEqual(texts[0], ' ')
        self.assertEqual(texts[5], 'A\tB\r\nC\\D')
        self.assertEqual(texts[7], ' ms ')
        self.assertEqual(len(texts), 1734)

    def test_missing_ids_stay_empty_for_the_english_fallback(self):
        texts = self.read('3\tDrei\n')
        self.assertIsNone(texts[2])
        self.assertIsNone(texts[1714])

    def test_accepts_windows_line_ends_and_keeps_inner_blanks(self):
        texts = self.read(b'4\tZwei  W\xc3\xb6rter \r\n')
        self.assertEqual(texts[4], 'Zwei  Wörter ')

    def test_refuses_what_would_lose_or_corrupt_a_text(self):
        cases = {
            'no tab': '12 Text\n',
            'id beyond the tables': '1734\tText\n',
            'id given twice': '3\tA\n3\tB\n',
            'unknown escape': '3\tC:\\Emu\n',
            'backslash at the end': '3\tText\\\n',
            'raw control character': '3\tA\x01B\n',
            'text of no id': '\tText\n',
        }
        for shows, content in cases.items():
            with self.subTest(shows), self.assertRaises(tables.TextFileError):
                self.read(content)

    def test_refuses_a_file_that_is_not_utf8(self):
        with self.assertRaises(tables.TextFileError):
            self.read(b'3\t\xe9t\xe9\n')

    def test_literal_keeps_every_character(self):
        self.assertEqual(tables.literal('a"b\\c'), 'u"a\\"b\\\\c"')
        self.assertEqual(tables.literal('Ошибка'), 'u"\\u041E\\u0448\\u0438\\u0431\\u043A\\u0430"')
        self.assertEqual(tables.literal('\U0001F600'), 'u"\\U0001F600"')
        self.assertEqual(tables.literal('\r\n\t'), 'u"\\r\\n\\t"')


if __name__ == '__main__':
    unittest.main()
