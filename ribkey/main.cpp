#include "RibKeyTool.h"

#include <csignal>
#include <unistd.h>

int main(int argc, char* argv[]) {
    std::signal(SIGPIPE, SIG_IGN); // a closed output is reported, not a silent death
    return ribkey::Run(argc, argv, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}
