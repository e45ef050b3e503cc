// The floor bench/calc holds drevalo-calc to: a C++ program that does nothing but write the line
// `drevalo-calc 40` writes, with one system call. What it costs is the exec, the dynamic
// linker and the C library's start and exit.

#include <string_view>

#include <unistd.h>

int main() {
    static constexpr std::string_view kLine = "40\t41116\t40963\n";
    return ::write(1, kLine.data(), kLine.size()) == static_cast<ssize_t>(kLine.size()) ? 0 : 1;
}
