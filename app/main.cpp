/*
 * Passes control straight to _Main; command-line arguments are never read.
 */
#include "app/Startup.h"

int main() {
    return _Main();
}
