// What kvedit checks of its outputs before any work, and of an existing
// output before --skip-existing leaves it.
#pragma once

#include <QString>

struct KvEditOptions;

// An existing output counts as done only when it is a whole image file (its
// end marker there, for the formats that have one) of the size the result
// would have. A 0-byte file, a cut one or one of another size is done again.
bool kvOutputIsDone(const KvEditOptions& options);

// Why the folder of `output` cannot take the file, or empty when it can.
QString kvOutputFolderProblem(const QString& output);
