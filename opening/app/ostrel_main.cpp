// ostrel, the opening-accounts client.
#include <iostream>

#include "opening/ostrel_startup.h"

int main(int argc, char** argv) { return velk::opening::RunOstrel(argc, argv, std::cin, std::cerr); }
