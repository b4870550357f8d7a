#pragma once

// Moves the Barcode tool's compare data between the store and an editor:
// units when the tool reads UTF-16, else bytes, with the mask as the
// editor's marks.

#include "datastore/inspections/BarcodeToolAccess.h"

class AdvEditBox;

// The one compare buffer of the program, too big for a stack.
CompareRecord& SharedCompareRecord();

// Stores the editor's data as the compare data, its marks as the mask;
// false, storing nothing, when the data do not fit.
bool ReadCompareDataFromEdit(AdvEditBox& editor);
// Shows the stored compare data; the editor stays as it was when there is
// none to show.
void ShowCompareDataInEdit(AdvEditBox& editor);
