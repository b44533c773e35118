#include "RibKeyTool.h"
#include "System.h"

#ifdef _WIN32
#include <string>
#include <vector>

// Arguments as the system has them, in UTF-16, so that any character typed or pasted arrives.
int wmain(int argc, wchar_t* argv[]) {
    ribkey::system::PrepareStandardStreams();
    const std::vector<std::string> arguments = ribkey::system::Utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    pointers.push_back(nullptr);
    return ribkey::Run(argc, pointers.data(), 0, 1, 2);
}
#else
int main(int argc, char* argv[]) {
    ribkey::system::PrepareStandardStreams();
    return ribkey::Run(argc, argv, 0, 1, 2);
}
#endif
