/*
 * Sorts dropped files by the extension of their names alone, without opening them, and reports a
 * refused one in an error box.
 */
#include "viewer/screens/Drops.h"

#include <filesystem>

#include "core/book/FileKind.h"
#include "viewer/screens/OpenBook.h"

namespace folivo {

TDrop WhatWasDropped(const std::vector<std::string>& hostPaths) {
    if (hostPaths.empty()) return {};
    // The earliest book or group wins, whichever kind it is: of a.txt, b.gpa and c.folv, b.gpa is
    // returned and c.folv is never looked at.
    for (const std::string& path : hostPaths) {
        // Only the name's own extension counts; a folder's dot does not.
        switch (FileKindOf(std::filesystem::path(path).extension().string())) {
            case TFileKind::fkBook:
            case TFileKind::fkBookLeft:
            case TFileKind::fkBookRight:
                return {TDropKind::Book, path};
            case TFileKind::fkGroup:
                return {TDropKind::Group, path};
            case TFileKind::fkOther:
                break;
        }
    }
    // The list is not empty here, so front() is valid.
    return {TDropKind::Other, hostPaths.front()};
}

void RefuseDrop(Platform& machine, const TDrop& drop) {
    machine.MessageBox(std::filesystem::path(drop.hostPath).filename().string() + "\n" + kWrongFileMessage, "Folivo",
                       MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace folivo
