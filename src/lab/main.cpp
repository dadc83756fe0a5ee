/*
 * Hands the command line to the lab and returns its status.
 */
#include "lab/BalanceLab.h"

int main(int argc, char** argv) {
    return BalanceLab::Main(argc, argv);
}
