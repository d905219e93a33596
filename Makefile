# make play   installs what is missing, builds, runs the game in a window against its own server
# make test   the same, then every test
# make bench  builds and runs the benchmarks
# make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60)
# make install  puts the game, a desktop entry and its icon under PREFIX (default ~/.local)
BUILD ?= build
PREFIX ?= $(HOME)/.local
JOBS ?= $(shell nproc)

.PHONY: all deps configure play test bench fuzz clean format install uninstall

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

play: all
	BUILD=$(BUILD) bash scripts/play

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@./$(BUILD)/tools/brenvik_level_check --assets assets --assets $(BUILD)/assets --daily assets/daily \
	    --special assets/special --wordnet /usr/share/wordnet --report

bench: all
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

fuzz: deps
	@bash scripts/fuzz

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@test -f $(BUILD)/install_manifest.txt && xargs rm -f < $(BUILD)/install_manifest.txt || true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
