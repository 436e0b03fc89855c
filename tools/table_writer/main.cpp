// Compiles one table sheet (CSV) into the table file the game loads.
//
//   table_writer TABLE SHEET.csv OUT.bytes
//
// TABLE is the file name of the table ("Vehicle", "Level", …). The output is written next to its
// final path first and renamed into place, so a failed run never leaves a half-written table.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "game/data/tables/TableSchema.h"
#include "game/data/tables/TableWriter.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "table_writer: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::string names;
        for (const game::TableSchema& schema : game::TableSchema::All()) {
            names += ' ';
            names += schema.name;
        }
        return Fail("usage: table_writer TABLE SHEET.csv OUT.bytes (TABLE one of" + names + ")");
    }
    const std::string tableName = argv[1];
    const std::filesystem::path sheetPath = argv[2];
    const std::filesystem::path outPath = argv[3];

    const game::TableSchema* schema = game::TableSchema::Find(tableName);
    if (!schema) return Fail("unknown table \"" + tableName + "\"");

    std::ifstream in(sheetPath, std::ios::binary);
    if (!in) return Fail("cannot read " + sheetPath.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<uint8_t> bytes;
    try {
        bytes = game::TableWriter::WriteSheet(*schema, text, sheetPath.filename().string());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    std::error_code error;
    if (outPath.has_parent_path()) std::filesystem::create_directories(outPath.parent_path(), error);
    std::filesystem::path tempPath = outPath;
    tempPath += ".tmp";
    {
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(tempPath, error);
            return Fail("cannot write " + tempPath.string());
        }
    }
    std::filesystem::rename(tempPath, outPath, error);
    if (error) {
        std::filesystem::remove(tempPath, error);
        return Fail("cannot move the table to " + outPath.string());
    }
    return 0;
}
