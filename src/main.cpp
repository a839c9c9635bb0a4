/*
 * Hands the command line to fennmoor::run, whose result becomes the exit code.
 */
#include "app.hpp"

int main(int argc, char** argv) { return fennmoor::run(argc, argv); }
