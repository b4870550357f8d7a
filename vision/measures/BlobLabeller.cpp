/*
 * Joins runs into blobs as they arrive. A run is compared with the runs of the row above: the
 * first it touches gives it a root, further ones have their blobs merged with that root's, and
 * with none it starts a new blob. Runs must come by ascending row and from left to right within a
 * row, or touching runs are missed.
 */
#include "vision/measures/BlobLabeller.h"

namespace VC {

int32_t BlobLabeller::addRun(const BlobStreak& run) {
    if (labels.isFull())
        return kBlobLabelListFull;
    if (blobs.isFull())
        return kBlobListFull;
    if (run.row > currentRow)
        enterRow(run.row);
    int32_t root = -1;
    for (int32_t i = aboveFirst; i < aboveEnd && labels[i].start <= run.end; ++i) {
        if (labels[i].end < run.start) {
            // Later runs of this row start further right: it touches none of them.
            aboveFirst = i + 1;
            continue;
        }
        // aboveFirst stays on a touching run, since the next run of this row may touch it as well.
        if (root < 0) {
            root = findRoot(i);
            extendBlob(run, root);
        } else {
            root = mergeRoots(findRoot(i), root);
        }
    }
    if (root < 0)
        newBlob(run);
    return kBlobDone;
}

void BlobLabeller::enterRow(int32_t row) {
    aboveFirst = aboveEnd = labels.count;
    // After a skipped row the range stays empty, so nothing joins across the gap.
    if (row == currentRow + 1) {
        while (aboveFirst > 0 && labels[aboveFirst - 1].row >= currentRow)
            --aboveFirst;
    }
    currentRow = row;
}

int32_t BlobLabeller::findRoot(int32_t i) {
    int32_t root = i;
    while (labels[root].parent != root)
        root = labels[root].parent;
    while (labels[i].parent != root) {
        const int32_t next = labels[i].parent;
        labels[i].parent = static_cast<int16_t>(root);
        i = next;
    }
    return root;
}

int32_t BlobLabeller::mergeRoots(int32_t a, int32_t b) {
    if (a == b)
        return a;
    // The root of lower rank goes below the other, which keeps paths short.
    if (labels[a].rank < labels[b].rank) {
        attach(a, b);
        return b;
    }
    if (labels[b].rank < labels[a].rank) {
        attach(b, a);
        return a;
    }
    attach(b, a);
    ++labels[a].rank;
    return a;
}

void BlobLabeller::attach(int32_t child, int32_t root) {
    labels[child].parent = static_cast<int16_t>(root);
    blobs[labels[root].blob].merge(blobs[labels[child].blob]);
    // Leaves one blob index per tree, at its root.
    labels[child].blob = -1;
}

void BlobLabeller::extendBlob(const BlobStreak& run, int32_t root) {
    blobs[labels[root].blob].addRun(run);
    BlobStreak entry = run;
    entry.parent = static_cast<int16_t>(root);
    labels.append(entry);
}

void BlobLabeller::newBlob(const BlobStreak& run) {
    BlobStreak entry = run;
    entry.parent = static_cast<int16_t>(labels.count);
    entry.rank = 0;
    entry.blob = static_cast<int16_t>(blobs.count);
    blobs.append(BlobInfo());
    blobs[entry.blob].addRun(run);
    labels.append(entry);
}

} // namespace VC
