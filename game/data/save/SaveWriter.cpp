/*
 * Passes whole saves to one background thread through a single slot guarded by the mutex,
 * numbering each so a caller can block until that number is reached. Post fills the slot and wakes
 * Run, which empties it and hands the bytes to WriteOne; the result and notes then wait for
 * TakeFinished. Without threads, Post calls WriteOne itself.
 */
#include "game/data/save/SaveWriter.h"

#include <algorithm>

namespace game {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreaded = true;
#else
constexpr bool kThreaded = false;
#endif

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (thread.joinable()) thread.join();
#endif
}

// The thread member is checked and set outside the mutex, so posts must come from one thread at a
// time.
uint64_t SaveWriter::Post(std::vector<uint8_t> bytes) {
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ticket = ++posted;
        if constexpr (kThreaded) {
            pending = std::move(bytes);
            hasPending = true;
        }
    }
    if constexpr (!kThreaded) {
        WriteOne(std::move(bytes), ticket);
    } else {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        // Started with the first save, so a run that never saves has no thread.
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
#endif
        wake.notify_one();
    }
    return ticket;
}

void SaveWriter::WriteOne(std::vector<uint8_t> bytes, uint64_t ticket) {
    // Runs unlocked, so Post need not wait for the disk; the store has no lock of its own, so
    // nothing else may use it meanwhile.
    const bool ok = store.Write(bytes);
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& note : store.TakeNotes()) notes.push_back(std::move(note));
    lastWritten = ok;
    newResult = true;
    // Cancel may have moved `written` past this ticket: with 4 being written and 5 dropped it is
    // already 5 and must not fall back.
    written = std::max(written, ticket);
}

void SaveWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return hasPending || stopping; });
        // The slot is tested before `stopping`, so a waiting save is still written at shutdown.
        if (!hasPending) return;  // stopping with nothing left to write
        std::vector<uint8_t> bytes = std::move(pending);
        hasPending = false;
        // The slot holds the newest post: if 3, 4 and 5 came during write 2, this is 5, which also
        // releases waiters on 3 and 4.
        const uint64_t ticket = posted;
        lock.unlock();
        WriteOne(std::move(bytes), ticket);
        finished.notify_all();
        lock.lock();
    }
}

bool SaveWriter::Wait(uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return written >= ticket; });
    return lastWritten;
}

bool SaveWriter::WaitAll() {
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ticket = posted;
    }
    return Wait(ticket);
}

void SaveWriter::Cancel() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!hasPending) return;
    hasPending = false;
    pending.clear();
    written = posted;  // nobody waits for a save that will not come
    finished.notify_all();
}

bool SaveWriter::TakeFinished(std::vector<SaveFileStore::Note>& taken, bool& latest) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!newResult && notes.empty()) return false;
    taken.swap(notes);
    // Drops whatever the caller's vector held before the swap.
    notes.clear();
    latest = lastWritten;
    const bool had = newResult;
    newResult = false;
    return had || !taken.empty();
}

}  // namespace game
