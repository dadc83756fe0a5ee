/*
 * Runs the app and reports its status before returning it.
 */
#include "app/App.h"
#include "platform/backend/Backend.h"

int main(int argc, char** argv) {
    const int status = App::Main(argc, argv);
    Backend::Ended(status);
    return status;
}
