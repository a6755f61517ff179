// velk-sample-data ROOT: writes the sample resource tree below ROOT.
#include "tools/SampleData.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!Velk::Tools::SampleData::Write(argv[1], &error)) {
        std::fprintf(stderr, "velk-sample-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
