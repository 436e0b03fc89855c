#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The analytics stand-ins' record in the data folder: one JSON line per event, kept open for the
// run and rotated at a size cap (the previous file stays as "<name>.1"), so a day of play neither
// fills the disk nor opens the file for every event. Never opened through a link. A failed write
// (a full disk) is logged once and the event dropped; the game goes on.
class AnalyticsFile {
public:
    static constexpr size_t kMaxBytes = 1 << 20;

    explicit AnalyticsFile(std::string path, size_t maxBytes = kMaxBytes);
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;
    ~AnalyticsFile();

    // Appends the line and a line break; false when it could not be written.
    bool Append(std::string_view line);
    const std::string& Path() const { return path; }
    std::string PreviousPath() const { return path + ".1"; }

private:
    bool Open();
    void Close();
    void Failed(const std::string& why);

    std::string path;
    size_t maxBytes;
    int fd = -1;
    size_t size = 0;
    bool warned = false;
    bool unusable = false;
};

}  // namespace game
