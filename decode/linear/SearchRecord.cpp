/*
 * Keeps the candidates one search met, along with the flags, settings and image size it ran under,
 * so a later search can ask whether they answer it too. begin() has to come before add(), as it
 * empties the list and fixes the conditions that covers() and coversPharmacode() compare against
 * through madeFor().
 */
#include "decode/linear/SearchRecord.h"

#include "decode/linear/LinearSymbology.h"

namespace {

// The settings that decide which candidates a search meets and what its
// dispatcher offers the decoders: all but the number of codes, the time
// limit and the symbology.
bool sameSearchSettings(const LinearDecoderConfig& a, const LinearDecoderConfig& b) {
    // A new setting that changes which candidates are met must join this comparison, or a record
    // made under another value would still match.
    return a.grading == b.grading && a.interleaved2of5Check == b.interleaved2of5Check &&
           a.code39Check == b.code39Check && a.quietZone == b.quietZone &&
           a.spareElements == b.spareElements && a.intelligentMailDepth == b.intelligentMailDepth &&
           a.pharmacodeDirection == b.pharmacodeDirection && a.orientation == b.orientation &&
           a.step == b.step && a.firstColumn == b.firstColumn && a.lastColumn == b.lastColumn &&
           a.firstRow == b.firstRow && a.lastRow == b.lastRow;
}

// An empty set is refused, as is a set with even one flag outside kWidthModulatedFlags.
bool widthModulatedOnly(uint32_t flags) {
    return flags != 0 && (flags & ~kWidthModulatedFlags) == 0;
}

} // namespace

void SearchRecord::begin(uint32_t searchedFlags, const LinearDecoderConfig& active,
                         int32_t imageRows, int32_t imageColumns, bool notingPharmacode) {
    complete = widthModulatedOnly(searchedFlags);
    pharmacode = complete && notingPharmacode;
    flags = searchedFlags;
    settings = active;
    rows = imageRows;
    columns = imageColumns;
    count = 0;
}

void SearchRecord::add(const RecordedCandidate& candidate) {
    // When full, the candidate is dropped and count stays put, keeping the index below under the
    // limit.
    if (count >= kMaxRecordedCandidates) {
        spoil();
        return;
    }
    candidates[count++] = candidate;
}

bool SearchRecord::madeFor(const LinearDecoderConfig& active, int32_t imageRows, int32_t imageColumns) const {
    return complete && imageRows == rows && imageColumns == columns && sameSearchSettings(active, settings);
}

bool SearchRecord::covers(uint32_t searchedFlags, const LinearDecoderConfig& active,
                          int32_t imageRows, int32_t imageColumns) const {
    // The search may ask for fewer symbologies than were recorded: with flags 0111, 0101 passes,
    // but 1001 leaves 1000 and fails.
    return widthModulatedOnly(searchedFlags) && (searchedFlags & ~flags) == 0 &&
           madeFor(active, imageRows, imageColumns);
}

bool SearchRecord::coversPharmacode(uint32_t searchedFlags, const LinearDecoderConfig& active,
                                    int32_t imageRows, int32_t imageColumns) const {
    // Needs exactly this one flag, and does not consult the recorded flags.
    return pharmacode && searchedFlags == symbologyFlag(kPharmacode) && madeFor(active, imageRows, imageColumns);
}
