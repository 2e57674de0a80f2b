// Large buffers kept for the next text of about their size.
//
// A hosted turn reads and makes several texts of tens of megabytes (the
// world file, the turn files, the lines of each): each one in new memory
// would be memory the system maps and clears page by page before it is
// written, every turn again. A buffer given back here (its contents are
// dropped, its room kept) is handed to the next text that needs that much
// room, already mapped. Only buffers of a quarter megabyte or more are
// kept, up to 24 of each kind and 128 MB in all, the largest; any thread
// may give or take.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace UPlatBuffers {

// Room for `bytes` in the text, as reserve makes it: when the text has
// less, the smallest kept buffer that holds them takes its contents and
// its place (its own buffer is kept in exchange).
void ReserveText(std::string& text, size_t bytes);
// Keeps the text's room for a later ReserveText (a small one is just freed).
void KeepText(std::string&& text);

// ReserveText and KeepText for lists of line views, counted in lines.
void ReserveLines(std::vector<std::string_view>& lines, size_t count);
void KeepLines(std::vector<std::string_view>&& lines);

} // namespace UPlatBuffers
