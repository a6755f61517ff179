# Top-level commands. `make run` and `make test` do all set-up on a fresh machine.
BUILD     ?= build
JOBS      ?= $(shell nproc)
# The sample tree lies beside the program, as an installed game's data does: the program makes
# its own folder the current one at start.
SAMPLE    ?= $(BUILD)/bin
CMAKE_ARGS ?=

.PHONY: all deps configure build sample run test bench tsan asan format check clean

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

sample: build
	$(BUILD)/bin/velk-sample-data $(SAMPLE)

# Runs the game on the sample resource tree. The headless window closes itself after
# VANTOR_MAX_FRAMES frames; set it empty to run until the window is closed.
VANTOR_MAX_FRAMES ?= 600
run: sample
	VANTOR_MAX_FRAMES=$(VANTOR_MAX_FRAMES) $(BUILD)/bin/velk

test: sample check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done; true

# Sanitizer builds, each in its own folder.
tsan:
	$(MAKE) test BUILD=build-tsan CMAKE_ARGS="-DVELK_SANITIZE=thread -DVELK_BUILD_BENCH=OFF"

asan:
	$(MAKE) test BUILD=build-asan CMAKE_ARGS="-DVELK_SANITIZE=address -DVELK_BUILD_BENCH=OFF"

check:
	@bash .ci/check-layers

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-tsan build-asan
