#include "decode/matrix/datamatrix/DataMatrixSearch.h"

#include "decode/matrix/datamatrix/DataMatrixResults.h"

namespace DataMatrix {

// The working image is read as copied, and no candidate is looked for in it
// yet: a search reports what the candidates handed to the grid decoding left
// in the engine.

bool prepareWorkingImage(DataMatrixDecoder& engine) {
    return !engine.timer.checkpoint();
}

bool prepareStandardSearch(DataMatrixDecoder& engine) {
    return !engine.timer.checkpoint();
}

bool prepareDotPeenedSearch(DataMatrixDecoder& engine) {
    return !engine.timer.checkpoint();
}

int32_t runCandidateSearch(DataMatrixDecoder& engine) {
    if (engine.timer.checkpoint())
        return -1;
    return finishSearch(engine);
}

} // namespace DataMatrix
