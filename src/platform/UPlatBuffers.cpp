#include "platform/UPlatBuffers.h"

#include <algorithm>
#include <mutex>

namespace UPlatBuffers {

namespace {

// Buffers below this many bytes are not worth keeping.
constexpr size_t KeptFrom = size_t(256) << 10;
// The most buffers of a kind kept (a turn reads an order file of every
// faction at once), and the most bytes they may hold together.
constexpr size_t MostKept = 24;
constexpr size_t MostBytes = size_t(128) << 20;

template <class TBuffer> class TKept {
public:
    static constexpr size_t Item = sizeof(typename TBuffer::value_type);

    void Reserve(TBuffer& buffer, size_t count) {
        if (buffer.capacity() >= count) return;
        if (count * Item >= KeptFrom) {
            TBuffer taken = Take(count);
            if (taken.capacity() >= count) {
                taken.insert(taken.end(), buffer.begin(), buffer.end());
                std::swap(buffer, taken);
                Keep(std::move(taken));
                return;
            }
        }
        buffer.reserve(count);
    }

    void Keep(TBuffer&& buffer) {
        const size_t bytes = buffer.capacity() * Item;
        if (bytes < KeptFrom || bytes > MostBytes) return;
        buffer.clear();
        // Buffers that give way are freed once the lock is given up.
        std::vector<TBuffer> dropped;
        const std::lock_guard<std::mutex> hold(FLock);
        FBuffers.push_back(std::move(buffer));
        FBytes += bytes;
        // Over the bounds: the smallest kept give way.
        while (FBuffers.size() > MostKept || FBytes > MostBytes) {
            const auto smallest = std::min_element(FBuffers.begin(), FBuffers.end(), [](const TBuffer& a, const TBuffer& b) {
                return a.capacity() < b.capacity();
            });
            FBytes -= smallest->capacity() * Item;
            dropped.push_back(std::move(*smallest));
            FBuffers.erase(smallest);
        }
    }

private:
    // The smallest kept buffer that holds count items; empty when none does.
    TBuffer Take(size_t count) {
        const std::lock_guard<std::mutex> hold(FLock);
        auto chosen = FBuffers.end();
        for (auto it = FBuffers.begin(); it != FBuffers.end(); ++it)
            if (it->capacity() >= count && (chosen == FBuffers.end() || it->capacity() < chosen->capacity())) chosen = it;
        if (chosen == FBuffers.end()) return TBuffer();
        TBuffer buffer = std::move(*chosen);
        FBuffers.erase(chosen);
        FBytes -= buffer.capacity() * Item;
        return buffer;
    }

    std::mutex FLock;
    std::vector<TBuffer> FBuffers;
    size_t FBytes = 0;
};

// Never destroyed: texts held by objects of static duration give their
// buffers back at the program's end too.
TKept<std::string>& KeptTexts() {
    static auto* kept = new TKept<std::string>;
    return *kept;
}

TKept<std::vector<std::string_view>>& KeptLines() {
    static auto* kept = new TKept<std::vector<std::string_view>>;
    return *kept;
}

} // namespace

void ReserveText(std::string& text, size_t bytes) {
    KeptTexts().Reserve(text, bytes);
}

void KeepText(std::string&& text) {
    KeptTexts().Keep(std::move(text));
}

void ReserveLines(std::vector<std::string_view>& lines, size_t count) {
    KeptLines().Reserve(lines, count);
}

void KeepLines(std::vector<std::string_view>&& lines) {
    KeptLines().Keep(std::move(lines));
}

} // namespace UPlatBuffers
