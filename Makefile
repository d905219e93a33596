# make play   installs what is missing, builds the game and its server (only what they run), runs
#             the game in a window against its own server
# make test   the same, then builds the rest and runs every test
# make bench  builds and runs the benchmarks, the window benchmark under Xvfb among them
# make fuzz   builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60)
# make web    builds the game for the browser into build-web/
# make play-web  the same, then serves it from a game server on loopback and prints the URL
# make install  puts the game, a desktop entry and its icon under PREFIX (default ~/.local)
BUILD ?= build
WEB ?= build-web
PREFIX ?= $(HOME)/.local
JOBS ?= $(shell nproc)
# What the game needs at run time; make play builds nothing else.
PLAY_TARGETS ?= brenvik brenvik_dictionary_files $(if $(wildcard server/CMakeLists.txt),brenvik-server)

.PHONY: all deps configure play test bench fuzz clean format install uninstall web play-web

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

play: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PLAY_TARGETS)
	BUILD=$(BUILD) bash scripts/play

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@./$(BUILD)/tools/brenvik_level_check --assets assets --assets $(BUILD)/assets --daily assets/daily \
	    --special assets/themed --wordnet /usr/share/wordnet --report

bench: all
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done
	@echo "== bench/window/window_bench.py" && python3 bench/window/window_bench.py $(BUILD)

fuzz: deps
	@bash scripts/fuzz

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@test -f $(BUILD)/install_manifest.txt && xargs rm -f < $(BUILD)/install_manifest.txt || true

# The browser build: libraries from Debian's sources (cached under ~/.cache/brenvik-web), the
# dictionary and the page-sized pictures from the desktop build, then emscripten. Debian's emcc
# needs Debian's node modules.
web: export NODE_PATH := /usr/share/nodejs
web: configure
	@bash scripts/install-deps --web
	@test tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json || \
	  npm ci --prefix tests/web --no-audit --no-fund
	cmake --build $(BUILD) -j $(JOBS) --target brenvik_dictionary_files brenvik_web_picture_files brenvik_web_icon_files
	@mkdir -p $(WEB) && prefix="$$(bash scripts/build-web-deps)" && \
	  emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DBRENVIK_TESTS=OFF -DBRENVIK_BENCH=OFF \
	    -DBRENVIK_WEB_PREFIX="$$prefix" -DBRENVIK_NATIVE_ASSETS="$(abspath $(BUILD))/assets" > $(WEB)/configure.log || \
	  { cat $(WEB)/configure.log; exit 1; }
	cmake --build $(WEB) -j $(JOBS)

# The page and the API on one origin; the server keeps running (the stop command is printed).
play-web: web all
	@bash scripts/run-server start $(BUILD)/play-web-server --web "$(abspath $(WEB))" > /dev/null
	@echo "Brenvik in a browser: $$(sed -n 's/^listening on //p' $(BUILD)/play-web-server/server.out)/play/"
	@echo "Stop the server: scripts/run-server stop $(BUILD)/play-web-server"

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
