// tessaro, the bill client.
#include "bills/app/tessaro_startup.h"

int main(int argc, char** argv) { return velk::bills::RunTessaro(argc, argv); }
