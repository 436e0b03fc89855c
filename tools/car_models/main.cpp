// car_models prefabs SHEET.csv GAME_DIR
//     Writes the entity prefab of every car model the vehicle sheet names (its Model column)
//     into GAME_DIR/Entity/Car/<Model>.json, and the track texture the crawlers use into
//     GAME_DIR/Texture; files whose content is unchanged are left alone.
// car_models icons SHEET.csv ASSET_ROOT OUT_DIR
//     Renders each row's model from ASSET_ROOT offscreen and writes OUT_DIR/<Icon>.png.
// car_models road SHEET.csv ASSET_ROOT OUT.png LEVEL...
//     Renders the models of the given car levels on a road as the race camera sees them.
// car_models sheet SHEET.csv ICON_DIR OUT.png
//     Lays every row's icon out on one picture, eight to a row on a garage-like backdrop, to
//     judge them side by side.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CsvSheet.h"
#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"

#include "tools/car_models/CarDesigns.h"
#include "tools/car_models/CarIconRenderer.h"
#include "tools/car_models/CarModelBuilder.h"

namespace {

// One data row that passed the checks of ReadSheet: id is 0 to 999999, and both names are
// non-empty without slash, backslash or dot. Whether a design exists for the id is left to
// WritePrefabs.
struct Row {
    int id = 0;
    std::string model, icon;
};

// The Id, Model and Icon columns of the vehicle sheet.
std::vector<Row> ReadSheet(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    // -1 means not found yet. A negative idCol also marks that the header is still to come; the
    // header is refused unless all three columns are found, so a set idCol later vouches for the
    // other two.
    int idCol = -1, modelCol = -1, iconCol = -1;
    std::vector<Row> rows;
    const auto row = [&](int lineNo, std::vector<std::string>& cells) {
        const std::string at = path + ":" + std::to_string(lineNo) + ": ";
        if (idCol < 0) {
            for (size_t i = 0; i < cells.size(); ++i) {
                // Drops the type after the colon: "Id:int" gives "Id". Without a colon, find
                // returns npos and the whole cell is kept.
                const std::string name = cells[i].substr(0, cells[i].find(':'));
                if (name == "Id") idCol = static_cast<int>(i);
                if (name == "Model") modelCol = static_cast<int>(i);
                if (name == "Icon") iconCol = static_cast<int>(i);
            }
            if (idCol < 0 || modelCol < 0 || iconCol < 0)
                throw std::runtime_error(path + ": the header needs Id, Model and Icon columns");
            return;
        }
        // The highest of the three indices must exist. With Id, Icon and Model at 0, 1 and 2, the
        // row "1,A" has 2 cells, not more than 2, and is refused.
        const size_t need = static_cast<size_t>(std::max({idCol, modelCol, iconCol}));
        if (cells.size() <= need) throw std::runtime_error(at + "too few cells");
        Row r;
        const std::string& id = cells[static_cast<size_t>(idCol)];
        // Digits only, so signs and spaces are refused, and at most six of them, which keeps
        // std::stoi within int.
        if (id.empty() || id.size() > 6 || id.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error(at + "Id must be a car level");
        r.id = std::stoi(id);
        r.model = cells[static_cast<size_t>(modelCol)];
        r.icon = cells[static_cast<size_t>(iconCol)];
        // Both names get an extension and become file names later, so separators and dots are
        // refused: "../escape" would leave the output folder, and "A.png" would end up as
        // A.png.png.
        if (r.model.empty() || r.icon.empty() || r.model.find_first_of("/\\.") != std::string::npos ||
            r.icon.find_first_of("/\\.") != std::string::npos)
            throw std::runtime_error(at + "Model and Icon must be plain names");
        rows.push_back(r);
    };
    try {
        engine::ForEachCsvRow(text.str(), row);
    } catch (const engine::CsvLineError& e) {
        throw std::runtime_error(path + ":" + std::to_string(e.Line()) + ": " + e.what());
    }
    return rows;
}

void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    {
        // This block closes the old file before it is opened again for truncation. An equal file
        // is not opened for writing, so its modification time stays and steps that go by it are
        // not redone.
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::stringstream s;
            s << old.rdbuf();
            if (s.str() == text) return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

int WritePrefabs(const std::string& sheet, const std::filesystem::path& gameDir) {
    const auto rows = ReadSheet(sheet);
    const auto& designs = car_models::CarDesigns();
    const std::filesystem::path outDir = gameDir / "Entity" / "Car";
    std::filesystem::create_directories(outDir);
    std::filesystem::create_directories(gameDir / "Texture");
    const car_models::BandTexture band = car_models::MakeBandTexture();
    engine::Bitmap bandPicture;
    bandPicture.width = band.width;
    bandPicture.height = band.height;
    bandPicture.pixels = band.rgba;
    const std::filesystem::path bandPath = gameDir / "Texture" / "CaterpillarBand.png";
    engine::Bitmap old;
    std::string error;
    // Compares decoded pixels rather than PNG bytes. A missing or unreadable picture fails to load
    // and is written anew.
    if (!engine::Bitmap::LoadPng(bandPath.string(), old, error) || old.pixels != bandPicture.pixels)
        if (!bandPicture.SavePng(bandPath.string()))
            throw std::runtime_error("cannot write " + bandPath.string());
    for (const Row& r : rows) {
        // Levels count from 1 and the list from 0: level 15 uses designs[14]. Rows are checked as
        // they come, so the files of earlier rows are already written when a later one throws.
        if (r.id < 1 || r.id > static_cast<int>(designs.size()))
            throw std::runtime_error("no car design for level " + std::to_string(r.id));
        const nlohmann::json prefab =
            car_models::BuildCarPrefab(r.model, designs[static_cast<size_t>(r.id - 1)]);
        // nlohmann::json keeps object keys sorted, so an unchanged prefab gives the same text, on
        // which the comparison in WriteIfChanged relies.
        WriteIfChanged(outDir / (r.model + ".json"), prefab.dump(1) + "\n");
    }
    return 0;
}

int RenderIcons(const std::string& sheet, const std::string& assetRoot, const std::filesystem::path& outDir) {
    const auto rows = ReadSheet(sheet);
    std::filesystem::create_directories(outDir);
    // Held by pointer so that the try covers construction alone: an error from Render further down
    // reaches main without the hint about EGL.
    std::unique_ptr<car_models::CarIconRenderer> made;
    try {
        made = std::make_unique<car_models::CarIconRenderer>(assetRoot);
    } catch (const std::exception& e) {
        throw std::runtime_error(
            std::string("cannot render the car icons offscreen (Mesa's EGL, which scripts/setup "
                        "installs, is needed): ") +
            e.what());
    }
    car_models::CarIconRenderer& renderer = *made;
    for (const Row& r : rows) {
        // Matches where WritePrefabs puts the models when its GAME_DIR is Assets/Game under the
        // asset root, so that mode has to run first.
        const std::string prefab = "Assets/Game/Entity/Car/" + r.model + ".json";
        renderer.Render(prefab, (outDir / (r.icon + ".png")).string());
    }
    return 0;
}

int ContactSheet(const std::string& sheet, const std::filesystem::path& iconDir, const std::string& out) {
    const auto rows = ReadSheet(sheet);
    constexpr int kCell = 160, kPerRow = 8;
    engine::Bitmap page;
    page.width = kCell * kPerRow;
    // Rounds up to whole rows: 8 icons give 15 / 8 = 1 row, 9 give 16 / 8 = 2 rows, 320 pixels
    // high.
    page.height = kCell * static_cast<int>((rows.size() + kPerRow - 1) / kPerRow);
    page.pixels.assign(static_cast<size_t>(page.width) * page.height * 4, 255);
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Bitmap icon;
        std::string error;
        if (!engine::Bitmap::LoadPng((iconDir / (rows[i].icon + ".png")).string(), icon, error))
            throw std::runtime_error(error);
        const int ox = static_cast<int>(i % kPerRow) * kCell, oy = static_cast<int>(i / kPerRow) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // A slot-like tile: light blue with a darker rim.
                const bool rim = x < 4 || y < 4 || x >= kCell - 4 || y >= kCell - 4;
                const float bg[3] = {rim ? 0.45f : 0.78f, rim ? 0.6f : 0.87f, rim ? 0.85f : 0.97f};
                // Picks one source pixel without smoothing: for an icon 256 wide, x = 159 reads
                // column 254. Since x stays below kCell, sx stays below the width.
                const int sx = x * icon.width / kCell, sy = y * icon.height / kCell;
                const uint8_t* s = icon.At(sx, sy);
                const float a = s[3] / 255.0f;
                uint8_t* d = page.At(ox + x, oy + y);
                // Blends the icon over the tile by its alpha. Where alpha is 0 only the tile
                // shows: red 0.78 * 255 = 198.9, rounded to 199.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>(std::lround((s[c] / 255.0f * a + bg[c] * (1 - a)) * 255.0f));
                d[3] = 255;
            }
    }
    if (!page.SavePng(out)) throw std::runtime_error("cannot write " + out);
    return 0;
}

}  // namespace

// Argument counts include the program name. An unknown mode or a wrong count falls through to the
// usage text and status 2; exceptions from the modes end in the one handler below, with status 1.
int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "prefabs" && argc == 4) return WritePrefabs(argv[2], argv[3]);
        if (mode == "icons" && argc == 5) return RenderIcons(argv[2], argv[3], argv[4]);
        if (mode == "road" && argc >= 6) {
            const auto rows = ReadSheet(argv[2]);
            std::vector<std::string> prefabs;
            // The outer loop runs over the arguments, so models come in the order asked for, not
            // in sheet order. A level the sheet lacks adds nothing.
            for (int i = 5; i < argc; ++i)
                for (const Row& r : rows)
                    if (r.id == std::atoi(argv[i]))
                        prefabs.push_back("Assets/Game/Entity/Car/" + r.model + ".json");
            engine::Engine engine(1);  // the particles draw from its seeded random
            car_models::CarIconRenderer renderer(argv[3], 720, 1280);
            renderer.RenderRoad(prefabs, argv[4]);
            return 0;
        }
        if (mode == "sheet" && argc == 5) return ContactSheet(argv[2], argv[3], argv[4]);
        std::fprintf(stderr,
                     "usage: car_models prefabs SHEET.csv GAME_DIR\n"
                     "       car_models icons SHEET.csv ASSET_ROOT OUT_DIR\n"
                     "       car_models sheet SHEET.csv ICON_DIR OUT.png\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "car_models: %s\n", e.what());
        return 1;
    }
}
