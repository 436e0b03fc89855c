#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "game/data/save/SaveFileStore.h"

namespace game {

// Writes saves off the main thread, so a frame never waits for the disk's two syncs. One write
// at a time: a save posted while another is being written waits, and a newer one replaces it
// (each is the whole record, so only the latest matters). Without threads (the browser) each
// save is written at once.
class SaveWriter {
public:
    explicit SaveWriter(SaveFileStore& store) : store(store) {}
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    // Finishes the save in hand and the one waiting.
    ~SaveWriter();

    // Hands over a complete save; returns its number.
    uint64_t Post(std::vector<uint8_t> bytes);
    // Blocks until save `ticket` (or a newer one that replaced it) is on disk or has failed;
    // true when it reached the disk.
    bool Wait(uint64_t ticket);
    // Blocks until every save posted so far is on disk or has failed.
    bool WaitAll();
    // Drops the save waiting, if any; the one being written completes.
    void Cancel();

    // What finished since the last call: the store's notes and whether the latest write worked.
    // False when nothing finished.
    bool TakeFinished(std::vector<SaveFileStore::Note>& notes, bool& lastWritten);

private:
    void Run();
    void WriteOne(std::vector<uint8_t> bytes, uint64_t ticket);

    SaveFileStore& store;
    std::mutex mutex;
    std::condition_variable wake, finished;
    std::vector<uint8_t> pending;
    bool hasPending = false;
    bool stopping = false;
    uint64_t posted = 0, written = 0;
    bool lastWritten = true, newResult = false;
    std::vector<SaveFileStore::Note> notes;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    std::thread thread;
#endif
};

}  // namespace game
