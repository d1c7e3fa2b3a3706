/*
 * Passes the arguments to run_program, which starts everything and never returns.
 */
#include "app/program.h"

int main(int argc, char** argv) {
  kestravon::run_program(argc, argv);
}
