// The zip reader: the bytes as a game-file archive, read without a password
// and with the game files' password, whole and cut into indexed lines.
#include "FuzzSupport.h"

#include "core/ULineView.h"
#include "core/UZulZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BeforeInput();
    const std::string archive = UFuzzSupport::WriteInput("Game.zip", data, size);
    std::string text;
    UZulZip::ReadZippedText(archive, "", text);
    UZulZip::ReadZippedText(archive, UZulZip::ArchivePassword(), text);
    TTextLines lines;
    TTagLines tags;
    UZulZip::TryReadZippedLines(archive, UZulZip::ArchivePassword(), lines, tags);
    return 0;
}
