#pragma once

namespace app {

// The whole application: makes sure it runs once per session, builds the services and the
// object graph, runs the start-up order and the event loop, and saves everything before it
// ends. Returns the process's exit code.
int runPellmarClipboard(int argc, char *argv[]);

} // namespace app
