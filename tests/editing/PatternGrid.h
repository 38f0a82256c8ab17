// Patterns as text grids for editor tests, so that a failure prints what
// the user would see. A cell is "NNN II VV EOO": note ("C-4", "===" key
// off, "..." empty), instrument in hex, the FT2 volume column ("40" a
// volume, else a kind character and a digit: - + d u S V P < > M), the FT2
// effect digit and operand. Empty parts are dots. Cells of a row are
// separated by " | ", rows are lines.
#ifndef QUIBBTEST_EDITING_PATTERNGRID_H
#define QUIBBTEST_EDITING_PATTERNGRID_H

#include "quibbplay/model/TXMPattern.h"

#include <string>
#include <vector>

// One cell as text; a stored command FT2 cannot show reads "??" or "???".
std::string formatCell(const qb_ubyte* cell);
// Parses one cell into 6 bytes (stored form); fails the test on bad text.
void parseCell(const std::string& text, qb_ubyte* cell);

std::vector<std::string> formatGrid(const TXMPattern& pattern);
// Fills the pattern's first rows and channels from the grid.
void setGrid(TXMPattern& pattern, const std::vector<std::string>& grid);

#endif
