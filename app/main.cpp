/*
 * Hands the process arguments to the application shell and returns its result as the exit code.
 */
#include "app/shell/PellmarApplication.h"

int main(int argc, char *argv[])
{
    return app::runPellmarClipboard(argc, argv);
}
