// A list that takes the room one call site keeps on its thread between
// calls, and hands it back when it goes.
//
// Code that fills a list on every call (every recalculation of a stack, say)
// then reuses one buffer instead of making a new one each time. A call made
// while the room is out (the same site reached again from inside) finds none
// and makes its own; whichever list goes last is the room kept.
#pragma once

#include <utility>
#include <vector>

template <class T> class TKeptRoom {
public:
    // `room` is the call site's thread_local list.
    explicit TKeptRoom(std::vector<T>& room) : FRoom(room), FList(std::move(room)) { FList.clear(); }
    ~TKeptRoom() { FRoom = std::move(FList); }
    TKeptRoom(const TKeptRoom&) = delete;
    TKeptRoom& operator=(const TKeptRoom&) = delete;

    // The list, empty at first.
    std::vector<T>& List() { return FList; }

private:
    std::vector<T>& FRoom;
    std::vector<T> FList;
};
