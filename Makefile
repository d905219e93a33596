# make play   installs what is missing, builds, runs the game in a window
# make test   the same, then every test
# make bench  builds and runs the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure play test bench clean format

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

play: all
	./$(BUILD)/brenvik

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: all
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
