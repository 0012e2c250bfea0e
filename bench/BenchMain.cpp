#include "bench/BenchApplication.h"

// The main of every benchmark program that has none of its own: decoding pictures, laying out
// documents and fonts want a GUI application, which the offscreen platform gives without a display.
int main(int argc, char **argv)
{
    return benchapp::run(argc, argv, benchapp::Kind::gui);
}
