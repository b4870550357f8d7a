#include "decode/linear/ElementMarks.h"
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/QuietZones.h"

#include <algorithm>
#include <cstring>
#include <iterator>

QuietZoneWidths quietZoneModules(int32_t symbology, bool reversed, int32_t setting) {
    if (setting >= 1)
        return {static_cast<float>(setting), static_cast<float>(setting)};
    switch (symbology) {
    case kEan13: return reversed ? QuietZoneWidths{7, 11} : QuietZoneWidths{11, 7};
    case kEan8: return {7, 7};
    case kUpcE: return reversed ? QuietZoneWidths{7, 9} : QuietZoneWidths{9, 7};
    case kPostnet:
    case kIntelligentMail:
    case kThirdPostalLocator: return {5, 5};
    default: return {10, 10};
    }
}

float moduleWidth(const float* widths, int32_t count, bool reread) {
    if (count <= 0 || count > kMaxElements)
        return 0.0f;
    const float narrowest = *std::min_element(widths, widths + count);
    if (!reread)
        return narrowest;
    float sorted[kMaxElements];
    std::copy_n(widths, count, sorted);
    std::nth_element(sorted, sorted + count / 2, sorted + count);
    const float floor = sorted[count / 2] / 2.0f;
    float module = sorted[count / 2];
    for (int32_t i = 0; i < count; ++i)
        if (widths[i] >= floor)
            module = std::min(module, widths[i]);
    return std::max(module, narrowest);
}

bool isRemoved(const EdgeEntry& edge) {
    return edge.position < 0.0f || edge.amplitude == 0;
}

namespace {

// An element this many times the narrowest is a quiet zone.
constexpr float kQuietZoneRatio = 10.0f;
constexpr float kShortQuietZoneRatio = 6.0f;
constexpr int32_t kShortestDecodedRun = 5;
// A candidate's run must span this much before it counts.
constexpr float kShortestCandidateSpan = 6.0f;
constexpr int32_t kFewestCandidateEdges = 16;
// An admission's lookup not yet made.
constexpr int16_t kNotLookedUp = -2;

bool isPostal(int32_t symbology) {
    return symbology == kPostnet || symbology == kIntelligentMail || symbology == kThirdPostalLocator;
}


// Of the runs the quiet zones split the elements into, offered in order, the
// longest, a run behind a quiet zone counting one more, the earliest on
// equal scores. A run ends at a quiet zone or at the end.
struct BestRun {
    int32_t start = 0;
    int32_t count = 0;
    int32_t score = -1;

    void offer(int32_t from, int32_t stop) {
        const int32_t value = (stop - from) + (from > 0 ? 1 : 0);
        if (value > score) {
            score = value;
            start = from;
            count = stop - from;
        }
    }
};

// Where the chosen run lies on the profile, for the candidate test.
struct RunSpan {
    bool chosen = false;
    float first = 0.0f;
    float last = 0.0f;
    int32_t edges = 0;
};

// One call of the scan-line decode: attempts on the ordered edges, each
// offering the run between quiet zones to the decoders and, when none reads
// it, admitting the strongest edge left out.
class Dispatch {
public:
    Dispatch(LinearDecoder& engine, const WidthDecoderEntry* entries, int32_t entryCount,
             int32_t quietEdgeAmplitude, int32_t lineLength)
        : decoder(engine), line(engine.line), run(engine.run), decoders(entries),
          decoderCount(entryCount), quietAmplitude(quietEdgeAmplitude), length(lineLength) {}

    int32_t decode(float& decodability, uint8_t& quietZoneMet, uint8_t& checkValid) {
        const float ratio =
            (decoder.symbologyFlags & kShortQuietZoneFlags) != 0 ? kShortQuietZoneRatio : kQuietZoneRatio;
        // Attempts go on while edges are left to admit: under blur most
        // narrow elements of a symbol at 2 pixels a module are weak, and a
        // line whose weak edges outnumber half its strong ones must still
        // read. The ordered list's room bounds the attempts.
        run.lastCount = 0;
        logged = decoder.form == SearchForm::fast && line.listsAsExtracted != 0;
        line.listsAsExtracted = 0;
        listPositions();
        int32_t result = kNoSymbol;
        bool built = false;
        for (;;) {
            built = decoder.form == SearchForm::plain || offersNewRun(ratio);
            if (built)
                buildRun(ratio);
            if (built && run.count >= kShortestDecodedRun && !sameAsLastRun()) {
                std::copy_n(run.widths, run.count, run.lastWidths);
                run.lastCount = run.count;
                WidthDecode read = {quietAmplitude, -1.0f, 0};
                const int32_t value = offer(read);
                if (decoder.timedOut != 0)
                    return kNoSymbol;
                if (value >= 0) {
                    quietZoneMet = testQuietZones(value) ? 1 : 0;
                    decodability = read.decodability;
                    checkValid = read.checkValid;
                    result = value;
                    break;
                }
            }
            if (!admitEdge())
                break;
        }
        // The run the attempts end with is left as the plain form leaves it.
        if (!built)
            buildRun(ratio);
        return decoder.candidateFlag != 0 ? candidateAnswer(result) : result;
    }

private:
    // The element that begins at this edge is a bar.
    bool startsBar(int32_t edge) const { return ((edge & 1) == 0) == (line.colourFlag == 1); }
    bool isBar(int32_t element) const { return startsBar(run.edgeIndices[element]); }

    void appendEdge(int32_t edge) {
        run.edgePositions[run.edgeCount] = line.edges[edge].position;
        run.edgeIndices[run.edgeCount] = edge;
        ++run.edgeCount;
    }

    // The widths between the listed edges, each edge strictly beyond the last one taken.
    // The counts are kept in locals: the run's arrays share the engine with them.
    void buildWidths() {
        run.count = 0;
        run.edgeCount = 0;
        run.narrowest = kNarrowestReset;
        int32_t i = line.ordered[0] == kNoEdge ? 1 : 0;
        if (i >= line.orderedCount)
            return;
        appendEdge(line.ordered[i]);
        int32_t count = 0;
        float last = run.edgePositions[0];
        float narrowest = kNarrowestReset;
        for (++i; i < line.orderedCount; ++i) {
            const int32_t edge = line.ordered[i];
            if (edge == kNoEdge)
                continue;
            const float position = line.edges[edge].position;
            const float width = position - last;
            if (width <= 0.0f)
                continue;
            run.widths[count] = width;
            narrowest = std::min(narrowest, width);
            ++count;
            run.edgePositions[count] = position;
            run.edgeIndices[count] = edge;
            last = position;
        }
        run.count = count;
        run.edgeCount = count + 1;
        run.narrowest = narrowest;
    }

    // What the edges just admitted did to the run chosen last.
    enum class RunUpdate {
        kept,    // it stays chosen, with the same widths
        moved,   // another run is chosen, worked out from the new elements' stretch
        unknown, // every run must be scored again
    };

    // The run chosen after an admission that split one element, or added one
    // at an end, into elements no narrower than the narrowest: the quiet
    // zones stay where they were but among the new elements, so only the
    // stretch between the quiet zones nearest them holds new runs. The run
    // chosen last, when it lies outside that stretch, is the best of the
    // rest; when inside, the best of the rest scores no more than it did, and
    // a stretch that scores less leaves the rest to be scored again.
    RunUpdate updateChosenRun(float ratio) {
        if (!chosen.known || admitted.change == ListChange::other)
            return RunUpdate::unknown;
        if (admitted.change == ListChange::none)
            return RunUpdate::kept;
        const int32_t head = line.ordered[0] == kNoEdge ? 1 : 0;
        const int32_t n = line.orderedCount - head; // edges of the widths
        const int32_t count = n - 1;
        const int32_t j = admitted.entry - head; // the first edge put in
        const int32_t added = admitted.added;
        const float* positions = listedPositions + head;
        // The new elements are those beside the new edges; between two listed
        // edges they replace the element that joined them.
        const int32_t first = std::max(j - 1, 0);
        const int32_t end = std::min(j + added, count);
        const bool splits = j >= 1 && j + added <= n - 1;
        for (int32_t element = first; element < end; ++element) {
            const float width = positions[element + 1] - positions[element];
            if (!(width > 0.0f) || width < chosen.narrowest)
                return RunUpdate::unknown;
        }
        if (splits && positions[j + added] - positions[j - 1] == chosen.narrowest)
            return RunUpdate::unknown;
        const bool pharmacode = (decoder.symbologyFlags & symbologyFlag(kPharmacode)) != 0;
        const float quietWidth = ratio * chosen.narrowest;
        auto quiet = [&](int32_t element) {
            return positions[element + 1] - positions[element] >= quietWidth &&
                   (!pharmacode || !startsBar(line.ordered[head + element]));
        };
        quietMarks.open(first + (splits ? 1 : 0), added);
        for (int32_t element = first; element < end; ++element)
            quietMarks.assign(element, quiet(element));
        // The quiet zones nearest the new elements, or the ends.
        const int32_t before = quietMarks.lastBefore(first);
        const int32_t after = quietMarks.firstFrom(end, count);
        // Within the stretch only new elements can be quiet.
        BestRun best;
        int32_t start = before + 1;
        auto score = [&](int32_t stop) {
            best.offer(start, stop);
            start = stop + 1;
        };
        for (int32_t element = quietMarks.firstFrom(first, end); element < end;
             element = quietMarks.firstFrom(element + 1, end))
            score(element);
        score(after);
        const bool inStretch = chosen.start > before && chosen.start <= after - added;
        const int32_t chosenStart = chosen.start + (chosen.start >= first + (splits ? 1 : 0) ? added : 0);
        if (inStretch && best.score < chosen.score)
            return RunUpdate::unknown;
        if (!inStretch && (best.score < chosen.score || (best.score == chosen.score && best.start > chosenStart))) {
            chosen.start = chosenStart;
            return RunUpdate::kept;
        }
        chosen = {true, best.start, best.count, best.score, chosen.narrowest};
        return RunUpdate::moved;
    }

    // Whether the run chosen, taken from the listed edges, goes to the
    // decoders: long enough and not the run they were handed last.
    bool chosenRunIsNew() const {
        int32_t count = chosen.count;
        if (decoder.active.spareElements == 0 && count > 0 && count % 2 == 0)
            --count;
        if (count < kShortestDecodedRun)
            return false;
        if (count != run.lastCount)
            return true;
        const float* positions = listedPositions + (line.ordered[0] == kNoEdge ? 1 : 0) + chosen.start;
        for (int32_t i = 0; i < count; ++i)
            if (positions[i + 1] - positions[i] != run.lastWidths[i])
                return true;
        return false;
    }

    // Whether this attempt offers a run to the decoders, worked out as
    // buildWidths, chooseRun and sameAsLastRun would, from the positions of the
    // listed edges kept side by side with the list. On a line of noise most
    // attempts admit an edge away from the run chosen and offer nothing.
    bool offersNewRun(float ratio) {
        switch (updateChosenRun(ratio)) {
        case RunUpdate::kept: return false;
        case RunUpdate::moved: return chosenRunIsNew();
        case RunUpdate::unknown: break;
        }
        return scoreEveryRun(ratio);
    }

    // The runs of the whole list scored as chooseRun scores them.
    bool scoreEveryRun(float ratio) {
        chosen.known = false;
        int32_t i = line.ordered[0] == kNoEdge ? 1 : 0;
        if (i >= line.orderedCount)
            return false;
        // Every entry after the first an edge, each beyond the one before.
        bool regular = true;
        float widths[kMaxOrderedEdges];
        int32_t startEdges[kMaxOrderedEdges];
        int32_t count = 0;
        int32_t lastEdge = line.ordered[i];
        float last = listedPositions[i];
        float narrowest = kNarrowestReset;
        for (++i; i < line.orderedCount; ++i) {
            const int32_t edge = line.ordered[i];
            if (edge == kNoEdge) {
                regular = false;
                continue;
            }
            const float width = listedPositions[i] - last;
            if (width <= 0.0f) {
                regular = false;
                continue;
            }
            widths[count] = width;
            startEdges[count] = lastEdge;
            ++count;
            narrowest = std::min(narrowest, width);
            last = listedPositions[i];
            lastEdge = edge;
        }
        const bool pharmacode = (decoder.symbologyFlags & symbologyFlag(kPharmacode)) != 0;
        // The quiet zones marked without a branch on each width: on noise
        // whether a width is one cannot be foreseen. The runs between them
        // are scored as chooseRun scores them.
        const float quietWidth = ratio * narrowest;
        // For Pharmacode a quiet zone is a space: its starting edge has the
        // parity of the colour flag. Other symbologies let any element be one.
        const int32_t parityMask = pharmacode ? 1 : 0;
        quietMarks.markWhere(count, [&](int32_t k) {
            return (widths[k] >= quietWidth) & (((startEdges[k] ^ line.colourFlag) & parityMask) == 0);
        });
        BestRun best;
        int32_t start = 0;
        for (int32_t k = quietMarks.firstFrom(0, count);; k = quietMarks.firstFrom(k + 1, count)) {
            best.offer(start, k);
            if (k == count)
                break;
            start = k + 1;
        }
        chosen = {regular, best.start, best.count, best.score, narrowest};
        int32_t offered = best.count;
        if (decoder.active.spareElements == 0 && offered > 0 && offered % 2 == 0)
            --offered;
        return offered >= kShortestDecodedRun &&
               !(offered == run.lastCount && std::equal(widths + best.start, widths + best.start + offered, run.lastWidths));
    }

    // Quiet-zone elements split the widths into runs; the best is moved to
    // the front.
    void chooseRun(float ratio) {
        const bool pharmacode = (decoder.symbologyFlags & symbologyFlag(kPharmacode)) != 0;
        BestRun best;
        int32_t start = 0;
        for (int32_t i = 0; i <= run.count; ++i) {
            const bool quiet = i < run.count && run.widths[i] >= ratio * run.narrowest &&
                               (!pharmacode || !isBar(i));
            if (i < run.count && !quiet)
                continue;
            best.offer(start, i);
            start = i + 1;
        }
        std::memmove(run.widths, run.widths + best.start, sizeof(float) * best.count);
        std::memmove(run.edgePositions, run.edgePositions + best.start, sizeof(float) * (best.count + 1));
        std::memmove(run.edgeIndices, run.edgeIndices + best.start, sizeof(int32_t) * (best.count + 1));
        settleRun(best.count);
    }

    // The run chosen at the front, as buildWidths and chooseRun leave it,
    // taken from the listed edges: on a line of noise the run is a small part
    // of the list.
    void buildChosenRun() {
        const int32_t from = (line.ordered[0] == kNoEdge ? 1 : 0) + chosen.start;
        const float* positions = listedPositions + from;
        for (int32_t i = 0; i < chosen.count; ++i)
            run.widths[i] = positions[i + 1] - positions[i];
        std::copy_n(positions, chosen.count + 1, run.edgePositions);
        std::copy_n(line.ordered + from, chosen.count + 1, run.edgeIndices);
        run.narrowest = chosen.narrowest;
        settleRun(chosen.count);
    }

    void buildRun(float ratio) {
        if (decoder.form == SearchForm::fast && chosen.known) {
            buildChosenRun();
            return;
        }
        buildWidths();
        chooseRun(ratio);
    }

    // The run of `count` elements at the front takes the colour of its first.
    void settleRun(int32_t count) {
        run.colourFlag = count > 0 && isBar(0) ? 1 : 0;
        run.count = count;
        // Without spare elements the run begins and ends with the same colour.
        if (decoder.active.spareElements == 0 && run.count > 0 && run.count % 2 == 0)
            --run.count;
        run.edgeCount = run.count + 1;
        span = {true, run.edgePositions[0], run.edgePositions[run.count], run.edgeCount};
    }

    bool sameAsLastRun() const {
        return run.count == run.lastCount && std::equal(run.widths, run.widths + run.count, run.lastWidths);
    }

    // The clock is read once the decoders are done with the run: on a line
    // of noise reading it after each cost more than the decoders. One that
    // ran out of time on its own ends the offer at once.
    int32_t offer(WidthDecode& read) {
        int32_t value = kNoSymbol;
        for (int32_t d = 0; d < decoderCount && value < 0 && decoder.timedOut == 0; ++d) {
            if ((decoder.symbologyFlags & decoders[d].flag) == 0)
                continue;
            run.symbolStart = run.symbolEnd = -1;
            run.reversed = 0;
            read.decodability = -1.0f;
            read.checkValid = 0;
            value = decoders[d].decode(decoder, read);
        }
        if (value >= 0)
            decoder.runRead = 1;
        return decoder.timeLimitReached() ? kNoSymbol : value;
    }

    // True when both quiet zones are free. Then the run's edges become the
    // symbol's, between the two quiet-zone ends, for grading.
    bool testQuietZones(int32_t value) {
        const int32_t symbology = symbologyOf(value);
        if (!(run.symbolStart >= 0 && run.symbolStart < run.symbolEnd && run.symbolEnd <= run.count)) {
            run.symbolStart = 0;
            run.symbolEnd = run.count;
        }
        const int32_t start = run.symbolStart;
        const int32_t end = run.symbolEnd;
        if (start % 2 == 1)
            run.colourFlag ^= 1;
        const float module = isPostal(symbology)
                                 ? (run.edgePositions[end] - run.edgePositions[start]) / run.count
                                 : moduleWidth(run.widths + start, end - start, line.reread != 0);
        const int32_t setting = decoder.active.quietZone;
        const QuietZoneWidths modules = quietZoneModules(symbology, run.reversed != 0, setting);
        const float leading = modules.leading * module;
        const float trailing = modules.trailing * module;
        const bool met = setting == 0 || (leadingZoneFree(start, leading) && trailingZoneFree(end, trailing));

        const float first = run.edgePositions[start];
        const float last = run.edgePositions[end];
        const int32_t symbolEdges = end - start + 1;
        std::memmove(run.edgePositions + 1, run.edgePositions + start, sizeof(float) * symbolEdges);
        std::memmove(run.edgeIndices + 1, run.edgeIndices + start, sizeof(int32_t) * symbolEdges);
        run.edgePositions[0] = std::max(first - leading, 0.0f);
        run.edgePositions[symbolEdges + 1] =
            std::min(last + trailing, static_cast<float>(line.sampleCount - 1));
        run.edgeIndices[0] = run.edgeIndices[symbolEdges + 1] = kNoEdge;
        run.edgeCount = symbolEdges + 2;
        run.narrowest = module;
        return met;
    }

    // From the symbol's first edge towards the line start: the first edge far
    // enough away frees the zone, a strong edge closer than that spoils it.
    // Without such edges only the image border can cut the zone short.
    bool leadingZoneFree(int32_t start, float width) const {
        const float first = run.edgePositions[start];
        for (int32_t e = run.edgeIndices[start] - 1; e >= 0; --e) {
            const EdgeEntry& edge = line.edges[e];
            if (isRemoved(edge))
                continue;
            if (first - edge.position >= width)
                return true;
            if (edge.amplitude > quietAmplitude)
                return false;
        }
        return !(decoder.onImageBorder(line.sampleRows[0], line.sampleColumns[0]) && first <= width - 1.0f);
    }

    bool trailingZoneFree(int32_t end, float width) const {
        const float last = run.edgePositions[end];
        for (int32_t e = run.edgeIndices[end] + 1; e < line.edgeCount; ++e) {
            const EdgeEntry& edge = line.edges[e];
            if (isRemoved(edge))
                continue;
            if (edge.position - last >= width)
                return true;
            if (edge.amplitude > quietAmplitude)
                return false;
        }
        const int32_t final = line.sampleCount - 1;
        return !(decoder.onImageBorder(line.sampleRows[final], line.sampleColumns[final]) &&
                 line.sampleCount - last <= width);
    }

    float positionOf(int32_t edge) const { return edge == kNoEdge ? kPlaceholderPosition : line.edges[edge].position; }

    void listPositions() {
        for (int32_t i = 0; i < line.orderedCount; ++i)
            listedPositions[i] = positionOf(line.ordered[i]);
    }

    void setEntry(int32_t at, int32_t edge) {
        line.ordered[at] = edge;
        listedPositions[at] = positionOf(edge);
    }

    void insertEntries(int32_t at, int32_t first, int32_t second) {
        std::copy_backward(line.ordered + at, line.ordered + line.orderedCount,
                           line.ordered + line.orderedCount + 2);
        std::copy_backward(listedPositions + at, listedPositions + line.orderedCount,
                           listedPositions + line.orderedCount + 2);
        line.orderedCount += 2;
        setEntry(at, first);
        setEntry(at + 1, second);
    }

    void removeEntries(int32_t at, int32_t count) {
        std::copy(line.ordered + at + count, line.ordered + line.orderedCount, line.ordered + at);
        std::copy(listedPositions + at + count, listedPositions + line.orderedCount, listedPositions + at);
        line.orderedCount -= count;
        std::fill_n(line.ordered + line.orderedCount, count, kNoEdge);
    }

    // The strongest edge left out goes into the list with a placeholder of
    // the other polarity beside it, which the strongest weaker edge between
    // the neighbours fills; without one the edge merges with its neighbour.
    // False when no edge can be admitted.
    bool admitEdge() {
        if (line.orderedCount > kMaxAdmittingEdges)
            return false;
        while (line.pendingCount > 0 && line.pendingEdges[line.pendingCount - 1] == kNoEdge)
            --line.pendingCount;
        if (line.pendingCount == 0)
            return false;
        const int32_t edge = line.pendingEdges[--line.pendingCount];
        line.edges[edge].pendingIndex = kNoEdge;
        line.edges[edge].inUse = 1;
        if (decoder.form == SearchForm::plain) {
            const int32_t at = lowerBound(line.ordered, line.orderedCount, edge).position;
            listWithPlaceholder(edge, at, (at & 1) == (edge & 1));
            return true;
        }
        AdmissionLog& log = line.admissions;
        const bool known = logged && admissions < log.count;
        AdmissionLookup lookup = {kNotLookedUp, kNotLookedUp};
        if (known)
            lookup = log.lookups[admissions];
        else
            lookup.at = static_cast<int16_t>(lowerBound(line.ordered, line.orderedCount, edge).position);
        placeInList(edge, lookup);
        if (logged && !known && admissions < kLoggedAdmissions) {
            log.lookups[admissions] = lookup;
            log.count = admissions + 1;
        }
        ++admissions;
        return true;
    }

    // The admission as described: the edge and its placeholder put in, then
    // the placeholder filled, dropped or merged away.
    void listWithPlaceholder(int32_t edge, int32_t at, bool edgeFirst) {
        insertEntries(at, edgeFirst ? edge : kNoEdge, edgeFirst ? kNoEdge : edge);
        const int32_t placeholder = edgeFirst ? at + 1 : at;

        admitted = {ListChange::inserted, edgeFirst ? at : at + 1, 1};
        if (line.ordered[0] == kNoEdge && line.ordered[1] == kNoEdge) {
            removeEntries(0, 2);
            admitted.entry -= 2;
            return;
        }
        if (placeholder == line.orderedCount - 1) {
            removeEntries(placeholder, 1);
            return;
        }
        if (placeholder == 0)
            return;
        admitted.change = ListChange::other;
        const int32_t before = line.ordered[placeholder - 1];
        const int32_t after = line.ordered[placeholder + 1];
        const int32_t fill = strongestBetween(before, after);
        if (fill != kNoEdge) {
            takeFill(fill);
            setEntry(placeholder, fill);
            admitted = {ListChange::inserted, at, 2};
            return;
        }
        const bool keepBefore = mergeNeighbours(before, after);
        removeEntries(keepBefore ? placeholder : placeholder - 1, 2);
        // The edge merged into its neighbour leaves the list as it was.
        if ((keepBefore ? after : before) == edge)
            admitted.change = ListChange::none;
    }

    // The same list reached without moving entries that the admission does
    // not keep: on a line of noise a third of the edges merge away. The
    // filling edge is looked up unless the lookup holds it already.
    void placeInList(int32_t edge, AdmissionLookup& lookup) {
        const int32_t at = lookup.at;
        const bool edgeFirst = (at & 1) == (edge & 1);
        const int32_t count = line.orderedCount;
        // An odd edge before the first takes the empty entry there.
        if (!edgeFirst && at == 1 && line.ordered[0] == kNoEdge) {
            setEntry(0, edge);
            admitted = {ListChange::inserted, 0, 1};
            return;
        }
        // The placeholder would stand last.
        if (edgeFirst && at == count) {
            setEntry(count, edge);
            line.orderedCount = count + 1;
            admitted = {ListChange::inserted, at, 1};
            return;
        }
        // The placeholder would stand first.
        if (!edgeFirst && at == 0) {
            insertEntries(0, kNoEdge, edge);
            admitted = {ListChange::inserted, 1, 1};
            return;
        }
        const int32_t before = edgeFirst ? edge : line.ordered[at - 1];
        const int32_t after = edgeFirst ? line.ordered[at] : edge;
        if (lookup.fill == kNotLookedUp)
            lookup.fill = static_cast<int16_t>(strongestBetween(before, after));
        const int32_t fill = lookup.fill;
        if (fill != kNoEdge) {
            takeFill(fill);
            insertEntries(at, edgeFirst ? edge : fill, edgeFirst ? fill : edge);
            admitted = {ListChange::inserted, at, 2};
            return;
        }
        const bool keepBefore = mergeNeighbours(before, after);
        if ((keepBefore ? after : before) == edge) {
            admitted = {ListChange::none, edgeFirst ? at : at + 1, 1};
            return;
        }
        // The edge takes the place of the neighbour merged into it.
        setEntry(edgeFirst ? at : at - 1, edge);
        admitted = {ListChange::other, edgeFirst ? at : at + 1, 1};
    }

    void takeFill(int32_t fill) {
        EdgeEntry& filled = line.edges[fill];
        filled.inUse = 1;
        if (filled.pendingIndex != kNoEdge)
            line.pendingEdges[filled.pendingIndex] = kNoEdge;
        filled.pendingIndex = kNoEdge;
    }

    // The weaker of two neighbours gives its amplitude to the stronger and
    // leaves the list; true when the one before stays.
    bool mergeNeighbours(int32_t before, int32_t after) {
        const bool keepBefore = line.edges[before].amplitude >= line.edges[after].amplitude;
        EdgeEntry& kept = line.edges[keepBefore ? before : after];
        EdgeEntry& merged = line.edges[keepBefore ? after : before];
        kept.amplitude += merged.amplitude;
        merged.amplitude = 0;
        merged.inUse = 0;
        return keepBefore;
    }

    // Of every second edge between two listed ones (the other polarity), the
    // strongest not in use above the smallest edge amplitude.
    int32_t strongestBetween(int32_t before, int32_t after) const {
        int32_t best = kNoEdge;
        int32_t bestAmplitude = kMinimumAmplitudePerLength * length;
        for (int32_t e = before + 1; e < after; e += 2) {
            const EdgeEntry& edge = line.edges[e];
            if (edge.inUse == 0 && edge.amplitude > bestAmplitude) {
                best = e;
                bestAmplitude = edge.amplitude;
            }
        }
        return best;
    }

    // While a candidate is probed, a read counts only when its run is long
    // enough and reaches beyond what was read on the candidate before.
    int32_t candidateAnswer(int32_t result) {
        const bool pharmacode = (decoder.symbologyFlags & symbologyFlag(kPharmacode)) != 0;
        if (!span.chosen || span.last - span.first < kShortestCandidateSpan ||
            (!pharmacode && span.edges < kFewestCandidateEdges))
            return kNothingNew;
        CandidateExtent& extent = decoder.candidateExtent;
        const CandidateExtent before = extent;
        for (const float position : {span.first, span.last}) {
            const int32_t sample = std::clamp(static_cast<int32_t>(position + 0.5f), 0, line.sampleCount - 1);
            const int32_t row = line.sampleRows[sample];
            const int32_t column = line.sampleColumns[sample];
            extent.minRow = std::min(extent.minRow, row);
            extent.maxRow = std::max(extent.maxRow, row);
            extent.minColumn = std::min(extent.minColumn, column);
            extent.maxColumn = std::max(extent.maxColumn, column);
        }
        const bool moved = extent.minRow != before.minRow || extent.maxRow != before.maxRow ||
                           extent.minColumn != before.minColumn || extent.maxColumn != before.maxColumn;
        return moved ? result : kNothingNew;
    }

    LinearDecoder& decoder;
    ScanLine& line;
    ElementRun& run;
    const WidthDecoderEntry* decoders;
    const int32_t decoderCount;
    const int32_t quietAmplitude;
    const int32_t length;
    RunSpan span;
    // The position of each listed edge, beside the ordered list.
    float listedPositions[kMaxOrderedEdges];
    // What the last admission did to the list: nothing, edges put in side by
    // side, or more.
    enum class ListChange { none, inserted, other };
    struct Admission {
        ListChange change;
        int32_t entry; // where the first edge put in stands in the list
        int32_t added; // edges put in side by side
    };
    Admission admitted = {ListChange::other, kNoEdge, 0};
    // The run chosen at the last attempt worked out, by element and score,
    // and the narrowest width then; known only while every entry after the
    // first is an edge beyond the one before.
    struct ChosenRun {
        bool known;
        int32_t start;
        int32_t count;
        int32_t score;
        float narrowest;
    };
    ChosenRun chosen = {};
    // The quiet zones among the elements of the run chosen, while it is known.
    ElementMarks quietMarks;
    // Whether the dispatch began from the lists as extracted: then the
    // admissions' lookups are taken from the line's log, or added to it.
    bool logged = false;
    int32_t admissions = 0;
};

} // namespace

int32_t LinearDecoder::decodeScanLine(int32_t quietEdgeAmplitude, int32_t lineLength,
                                      float& decodability, uint8_t& quietZoneMet,
                                      uint8_t& checkValid) {
    return decodeScanLine(kWidthDecoders, static_cast<int32_t>(std::size(kWidthDecoders)),
                          quietEdgeAmplitude, lineLength, decodability, quietZoneMet, checkValid);
}

int32_t LinearDecoder::decodeScanLine(const WidthDecoderEntry* decoders, int32_t decoderCount,
                                      int32_t quietEdgeAmplitude, int32_t lineLength,
                                      float& decodability, uint8_t& quietZoneMet,
                                      uint8_t& checkValid) {
    if (timeLimitReached())
        return kNoSymbol;
    Dispatch dispatch(*this, decoders, decoderCount, quietEdgeAmplitude, lineLength);
    return dispatch.decode(decodability, quietZoneMet, checkValid);
}
