// The program's entry point: hands the command line to the engine and runs
// the start-up sequence.
#include "platform/UPlatApp.h"
#include "shell/UMain.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    UPlatApp::SetCommandLine(params);
    return UMain::RunStartup();
}
