// dravel, the warehouse client.
#include "warehouse/app/dravel_startup.h"

int main(int argc, char** argv) { return velk::warehouse::RunDravel(argc, argv); }
