/*
 * Hands argc and argv to runVornApplication, whose result becomes the exit code.
 */
#include "app/vornapplication.h"

int main(int argc, char** argv)
{
    return kestrane::runVornApplication(argc, argv);
}
