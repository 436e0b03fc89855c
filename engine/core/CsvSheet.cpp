/*
 * Turns CSV text into rows of cells in a single forward scan. ForEachCsvRow cuts the text into
 * lines and hands each one that holds data to SplitCsvLine, then passes the cells to the callback.
 * Lines are cut before quotes are looked at, so a quoted cell cannot run over a line end.
 */
#include "engine/core/CsvSheet.h"

namespace engine {

std::vector<std::string> SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    std::string cell;
    size_t i = 0;
    while (true) {
        cell.clear();
        // A quote opens a quoted cell only as its first non-blank character; in a"b it is plain
        // text.
        const size_t contentStart = line.find_first_not_of(" \t", i);
        if (contentStart != std::string_view::npos && line[contentStart] == '"') {
            size_t j = contentStart + 1;
            while (true) {
                if (j >= line.size()) throw CsvLineError("a quoted cell is not closed");
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        cell += '"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                cell += line[j++];
            }
            const size_t after = line.find_first_not_of(" \t", j);
            if (after != std::string_view::npos && line[after] != ',')
                throw CsvLineError("text after the closing quote of a cell");
            cells.push_back(cell);
            if (after == std::string_view::npos) break;
            i = after + 1;
            continue;
        }
        const size_t comma = line.find(',', i);
        // Empty cells are kept: "a,,b" gives three cells and "a," gives two.
        cells.emplace_back(
            line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
        if (comma == std::string_view::npos) break;
        i = comma + 1;
    }
    return cells;
}

void ForEachCsvRow(std::string_view text,
                   const std::function<void(int lineNumber, std::vector<std::string>& cells)>& row) {
    int lineNumber = 0;
    size_t start = 0;
    // With <=, text ending in a newline yields one last empty line, which is skipped as blank.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Counted before the skip, so numbers match the lines of the sheet.
        ++lineNumber;
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::vector<std::string> cells;
        try {
            cells = SplitCsvLine(line);
        } catch (const CsvLineError& e) {
            // SplitCsvLine knows no line number, so it is added here. The callback runs outside
            // the try, and its own exceptions pass unchanged.
            throw CsvLineError(e.what(), lineNumber);
        }
        row(lineNumber, cells);
    }
}

}  // namespace engine
