#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A line of a CSV sheet that cannot be split; `what()` says why, `Line()` where (from 1; 0 when
// the line was split on its own).
class CsvLineError : public std::runtime_error {
public:
    explicit CsvLineError(const std::string& what, int line = 0) : std::runtime_error(what), line(line) {}
    int Line() const { return line; }

private:
    int line;
};

// Splits one CSV line into its cells. A quoted cell may hold commas, and "" inside it is one quote;
// blanks around a quoted cell are dropped, an unquoted cell is taken as it stands.
// Throws CsvLineError for an unclosed quote or text after a closing quote.
std::vector<std::string> SplitCsvLine(std::string_view line);

// Calls `row(lineNumber, cells)` for every line of a sheet that is not blank and not a '#'
// comment, in order, with line numbers from 1 and '\r' line ends removed. A line that cannot be
// split throws CsvLineError with its line number.
void ForEachCsvRow(std::string_view text,
                   const std::function<void(int lineNumber, std::vector<std::string>& cells)>& row);

}  // namespace engine
