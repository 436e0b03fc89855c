/*
 * Compiles the CSV text of a sheet into the binary table layout: a row count, then the cells of
 * each row in schema order, little-endian and without names or padding. The first row must match
 * the header the schema demands; the rows after it are checked and appended cell by cell to one
 * buffer. The count is known only at the end, so its place is reserved first and filled last. A
 * fault throws a TableFormatException with the sheet name, so no partial table is returned.
 */
#include "game/data/tables/TableWriter.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/core/CsvSheet.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/TableFormatException.h"

namespace game {

namespace {

// Strings carry a two-byte length that TableReader takes as a signed 16-bit value, hence 32767 and
// not 65535.
constexpr size_t MaxStringBytes = std::numeric_limits<int16_t>::max();

// Holds the state of one compilation: the output, the current line and the ids seen. Compile moves
// the output away and does not clear the ids, so use a new object per sheet. The schema and sheet
// name are held by reference and must outlive it.
class SheetCompiler {
public:
    SheetCompiler(const TableSchema& schema, const std::string& sheetName)
        : schema(schema), sheetName(sheetName) {}

    std::vector<uint8_t> Compile(std::string_view text) {
        out.assign(4, 0);  // row count, patched at the end
        bool haveHeader = false;
        int32_t rowCount = 0;
        // Called for each CSV row in turn. The line is recorded before anything is checked,
        // because the failure helpers read it from lineNumber.
        const auto row = [&](int line, std::vector<std::string>& cells) {
            lineNumber = line;
            if (!haveHeader) {
                CheckHeader(cells);
                haveHeader = true;
                return;
            }
            WriteRow(cells);
            ++rowCount;
        };
        try {
            engine::ForEachCsvRow(text, row);
        } catch (const engine::CsvLineError& e) {
            // Takes the line from the CSV error, since the row callback may not have run for it,
            // and rethrows as the one exception type that names the sheet.
            lineNumber = e.Line();
            FailAtLine(e.what());
        }
        // Reached when the text yields no rows. A header with no rows below it is accepted and
        // gives four zero bytes.
        if (!haveHeader) Fail("has no header line");
        PutUInt32At(0, static_cast<uint32_t>(rowCount));
        return std::move(out);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw TableFormatException(sheetName + " " + what);
    }

    [[noreturn]] void FailAtLine(const std::string& what) const {
        Fail("line " + std::to_string(lineNumber) + ": " + what);
    }

    [[noreturn]] void FailAtCell(const TableColumn& column, const std::string& what) const {
        Fail("line " + std::to_string(lineNumber) + ", column " + column.name + ": " + what);
    }

    // Names and types must match in order because the file stores values by position alone; a
    // swapped pair of int columns would otherwise be read into the wrong members. Cells are
    // trimmed before the comparison, which is otherwise exact.
    void CheckHeader(const std::vector<std::string>& cells) {
        std::string expected;
        for (const TableColumn& column : schema.columns) {
            if (!expected.empty()) expected += ',';
            expected += TableSchema::HeaderCell(column);
        }
        for (size_t i = 0; i < schema.columns.size(); ++i) {
            const std::string want = TableSchema::HeaderCell(schema.columns[i]);
            if (i >= cells.size()) {
                FailAtLine("the header lacks column " + want + " (expected " + expected + ")");
            }
            const std::string got = Trim(cells[i]);
            if (got != want) {
                FailAtLine("header column " + std::to_string(i + 1) + " is \"" + got + "\", expected \"" +
                           want + "\" (expected " + expected + ")");
            }
        }
        // Checked after the loop, when all schema columns are known to be present, so this index
        // is the first surplus cell.
        if (cells.size() > schema.columns.size()) {
            FailAtLine("the header has an extra column \"" + Trim(cells[schema.columns.size()]) + "\"");
        }
    }

    void WriteRow(const std::vector<std::string>& cells) {
        // Must come before the loop, which uses the cell index to look up the schema column.
        if (cells.size() != schema.columns.size()) {
            FailAtLine(std::to_string(cells.size()) + " cells, the header has " +
                       std::to_string(schema.columns.size()));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            const TableColumn& column = schema.columns[i];
            const std::string& cell = cells[i];
            switch (column.type) {
                case TableColumnType::Int: {
                    const int32_t value = ParseInt(column, cell);
                    // Relies on Id being the first column and stored as an int.
                    if (i == 0) CheckId(value);
                    PutUInt32(static_cast<uint32_t>(value));
                    break;
                }
                case TableColumnType::String:
                    // Text is stored as it stands, spaces included, unlike numbers, which are
                    // trimmed.
                    PutString(column, cell);
                    break;
                case TableColumnType::BigInteger:
                    PutString(column, ParseBig(column, cell));
                    break;
                case TableColumnType::IntList:
                case TableColumnType::StringList:
                case TableColumnType::BigIntegerList:
                    WriteList(column, cell);
                    break;
            }
        }
    }

    // Writes the number of items, then the items. "1;2" in an int list becomes 2, 1, 2 in twelve
    // bytes. A blank cell is an empty list, but a trailing separator adds an empty item: "1;2;"
    // has three, which an int list rejects and a string list stores as an empty string.
    void WriteList(const TableColumn& column, const std::string& cell) {
        std::vector<std::string> items;
        if (!Trim(cell).empty()) {
            size_t i = 0;
            while (true) {
                const size_t sep = cell.find(';', i);
                items.push_back(cell.substr(i, sep == std::string::npos ? std::string::npos : sep - i));
                if (sep == std::string::npos) break;
                i = sep + 1;
            }
        }
        // Runs before the count is written; a blank cell has zero items and so fails for a column
        // that needs two.
        if (column.exactCount >= 0 && items.size() != static_cast<size_t>(column.exactCount)) {
            FailAtCell(column, "needs exactly " + std::to_string(column.exactCount) + " values, has " +
                                   std::to_string(items.size()) + " (\"" + cell + "\")");
        }
        PutUInt32(static_cast<uint32_t>(items.size()));
        for (const std::string& item : items) {
            switch (column.type) {
                case TableColumnType::IntList:
                    PutUInt32(static_cast<uint32_t>(ParseInt(column, item)));
                    break;
                case TableColumnType::BigIntegerList:
                    PutString(column, ParseBig(column, item));
                    break;
                default:
                    PutString(column, item);
                    break;
            }
        }
    }

    void CheckId(int32_t id) {
        // emplace leaves an existing entry alone, so the map keeps the line where the id first
        // appeared and the message can point to it.
        auto [it, added] = idLines.emplace(id, lineNumber);
        if (!added) {
            FailAtCell(schema.columns[0], "duplicate Id " + std::to_string(id) + " (first on line " +
                                              std::to_string(it->second) + ")");
        }
    }

    int32_t ParseInt(const TableColumn& column, const std::string& cell) const {
        const std::string text = Trim(cell);
        std::string_view digits = text;
        // std::from_chars does not accept a leading plus, so it is removed first. "+-5" would then
        // pass as -5, which the last part of the check below prevents.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        int64_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The end pointer must reach the end of the text, or "12abc" would be taken as 12. The
        // empty test comes first because front() needs a character.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            (digits.front() == '-' && text.front() == '+')) {
            FailAtCell(column, "\"" + cell + "\" is not an integer");
        }
        // Parsing into 64 bits lets a value such as 3000000000 be reported as too large instead of
        // being cut down to 32 bits.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            FailAtCell(column, "\"" + cell + "\" does not fit in 32 bits");
        }
        return static_cast<int32_t>(value);
    }

    // The number stays decimal text, so its size is not bound by an integer type, only by the
    // string limit.
    std::string ParseBig(const TableColumn& column, const std::string& cell) const {
        if (!NumberUtility::IsBigIntegerText(cell)) {
            FailAtCell(column, "\"" + cell + "\" is not a whole decimal number");
        }
        return Trim(cell);
    }

    void PutString(const TableColumn& column, const std::string& text) {
        // Counts bytes, not characters, and must precede the narrowing to 16 bits. A length of 300
        // (0x012C) is stored as 2C 01.
        if (text.size() > MaxStringBytes) {
            FailAtCell(column, "a text of " + std::to_string(text.size()) + " bytes is longer than " +
                                   std::to_string(MaxStringBytes));
        }
        const auto length = static_cast<uint16_t>(text.size());
        out.push_back(static_cast<uint8_t>(length & 0xff));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.insert(out.end(), text.begin(), text.end());
    }

    void PutUInt32(uint32_t value) {
        // Lowest byte first, whatever the host's byte order; a negative int arrives here in two's
        // complement, so -1 becomes four FF bytes.
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
    }

    // Overwrites without growing the buffer, so the four bytes must already exist; Compile
    // reserves them at offset 0.
    void PutUInt32At(size_t offset, uint32_t value) {
        for (int k = 0; k < 4; ++k)
            out[offset + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (8 * k));
    }

    static std::string Trim(const std::string& text) {
        const size_t first = text.find_first_not_of(" \t");
        // Without this exit, blank text would leave first at npos and make substr throw.
        if (first == std::string::npos) return {};
        const size_t last = text.find_last_not_of(" \t");
        return text.substr(first, last - first + 1);
    }

    const TableSchema& schema;
    const std::string& sheetName;
    std::vector<uint8_t> out;
    int lineNumber = 0;
    std::unordered_map<int32_t, int> idLines;
};

}  // namespace

std::vector<uint8_t> TableWriter::WriteSheet(const TableSchema& schema, std::string_view sheetText,
                                             const std::string& sheetName) {
    // The temporary compiler lives until the end of this statement, so the references it holds
    // remain valid throughout.
    return SheetCompiler(schema, sheetName).Compile(sheetText);
}

}  // namespace game
