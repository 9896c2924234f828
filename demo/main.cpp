// The demonstration program: writes the transcript of the property library's seven sections to
// standard output. It takes no input; its arguments are ignored.

#include "demo.hpp"

int main() {
    demo::run();
    return 0;
}
