/*
 * Runs the application through RunOrvel, whose result becomes the exit code.
 */
#include "app/app_main.h"

int main(int argc, char** argv) { return Quinterra::RunOrvel(argc, argv); }
