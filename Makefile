# The two commands a newcomer needs: `make run` plays the game, `make test` runs every test (plain,
# then under AddressSanitizer and UndefinedBehaviorSanitizer). Both install what is missing first.
JOBS ?= $(shell nproc)
# Warnings are errors in every build, here as in CI; `make ... WERROR=OFF` builds past them while
# trying something out.
WERROR ?= ON
BUILD := build
BUILD_SAN := build-sanitize
BUILD_FUZZ := build-fuzz
BUILD_PACKAGE := build-package
BUILD_BENCH := build-bench
BUILD_WEB := build-web
BUILD_WEB_DEPS := build-web-deps
WEB_PORT ?= 8000
FUZZ_SECONDS ?= 60
ROUNDS ?= 5

.PHONY: pot setup build run test test-plain test-sanitize lint bench bench-floor soak fuzz assets screenshots package web \
  web-run web-zip \
  clean

setup:
	@tools/setup.sh

# po/driftle.pot from every text the game shows, merged into each language's catalogue in po/.
pot: setup
	$(CONFIGURE)
	cmake --build $(BUILD) --target driftle_pot

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRIFTLE_WERROR=$(WERROR)

build: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS)

# Only the game and its assets: the tests, benchmarks and fuzz runners wait for make test.
run: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS) --target driftle driftle_assets
	$(BUILD)/driftle

test: test-plain test-sanitize

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize: setup
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DDRIFTLE_SANITIZE=ON -DDRIFTLE_BENCH=OFF -DDRIFTLE_WERROR=$(WERROR)
	cmake --build $(BUILD_SAN) -j$(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j$(JOBS)

# clang-format over every C++ file, then clang-tidy (.clang-tidy) over every .cpp file with the
# build's compile commands, which configuring alone writes.
lint: setup
	$(CONFIGURE)
	tools/lint.sh $(BUILD) $(JOBS)

# From a Release build of its own (what a player runs, not the developers' build with its debugging
# information): the cost of a headless pass and of a physics step, start-up to the first frame with
# its peak memory, the replay program's peak memory on long runs (ten minutes of sound, a gigabyte of
# script), the longest pass of opening the level select over 500 large packs, booking a clear in a
# profile of 200 packs and an undo in the editor on files up to 4 MiB, then the real window's
# pace on three sizes of screen, each an Xvfb of its own.
bench: setup
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DDRIFTLE_TESTS=OFF -DDRIFTLE_WERROR=$(WERROR)
	cmake --build $(BUILD_BENCH) -j$(JOBS) --target driftle-bench driftle-bench-startup \
	  driftle-bench-replay-memory driftle-bench-packs driftle-bench-window driftle-bench-booking \
	  driftle-bench-undo
	$(BUILD_BENCH)/bench/driftle-bench
	$(BUILD_BENCH)/bench/driftle-bench-startup
	$(BUILD_BENCH)/bench/driftle-bench-replay-memory
	$(BUILD_BENCH)/bench/driftle-bench-packs
	$(BUILD_BENCH)/bench/driftle-bench-booking
	$(BUILD_BENCH)/bench/driftle-bench-undo
	bench/window_bench.sh $(BUILD_BENCH)/bench/driftle-bench-window 5

# The game's costs against a bare-SDL floor program's, in one interleaved run from the same Release
# build: a level pass at 2 to 5,000 fans, the idle main menu, start-up, and peak memory, each as a
# ratio to the floor. FLOOR is the floor's source, floor-best.c (its timer and script maker are taken
# from beside it): make bench-floor FLOOR=../shared/bench/floor-best.c [ROUNDS=5]
bench-floor: setup
	@test -n "$(FLOOR)" || { echo "bench-floor: give FLOOR=path/to/floor-best.c" >&2; exit 2; }
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DDRIFTLE_TESTS=OFF -DDRIFTLE_WERROR=$(WERROR)
	cmake --build $(BUILD_BENCH) -j$(JOBS) --target driftle-replay
	/usr/bin/python3 bench/floor_ratios.py $(BUILD_BENCH) $(FLOOR) --rounds $(ROUNDS)

# One simulated hour of play on the headless backend, through every game state again and again:
# passes per second and peak memory over its first and last minute.
soak: build
	$(BUILD)/bench/driftle-soak

# Each fuzz target under libFuzzer for FUZZ_SECONDS seconds, all at once; fails if any finds a fault.
fuzz:
	@tools/setup.sh --fuzz
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DDRIFTLE_FUZZ=ON -DDRIFTLE_TESTS=OFF -DDRIFTLE_BENCH=OFF \
	  -DDRIFTLE_WERROR=$(WERROR)
	cmake --build $(BUILD_FUZZ) -j$(JOBS) --target driftle_fuzzers
	fuzz/run_fuzzers.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The .deb in build-package/, from a Release build of its own without tests or benchmarks, with the
# flags Debian builds its own packages with (dpkg-buildflags: fortified functions, a stack
# protector, relocations read-only and bound at start): apt-get install ./build-package/driftle_*.deb
# installs it, and lintian build-package/driftle_*.deb finds nothing to warn of.
DEB_FLAG = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: setup
	cmake -S . -B $(BUILD_PACKAGE) -DCMAKE_BUILD_TYPE=Release -DDRIFTLE_TESTS=OFF -DDRIFTLE_BENCH=OFF \
	  -DDRIFTLE_WERROR=$(WERROR) \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAG) CFLAGS) $$($(DEB_FLAG) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAG) CXXFLAGS) $$($(DEB_FLAG) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAG) LDFLAGS)"
	cmake --build $(BUILD_PACKAGE) -j$(JOBS)
	cd $(BUILD_PACKAGE) && cpack -G DEB

# The game as a web page in build-web/, for WebAssembly with Debian's emscripten. SDL and its
# libraries are built from Debian's sources once, into build-web-deps/ (again only when their
# recipe changes); `make test` then also runs the game in headless Chromium.
web:
	@tools/setup.sh --web
	web/build.sh $(BUILD_WEB) $(BUILD_WEB_DEPS) $(JOBS) $(WERROR)

# The page as a game site takes it: build-web/driftle-web.zip, index.html at its root with all the
# page loads and its service worker; the same bytes from the same build.
web-zip: web
	/usr/bin/python3 web/page_files.py zip $(BUILD_WEB) $(BUILD_WEB)/driftle-web.zip
	@echo "web: $(BUILD_WEB)/driftle-web.zip"

# Serves build-web/ on this machine only.
web-run: web
	@echo "web: the game is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD_WEB)

assets:
	@tools/setup.sh --assets
	/usr/bin/python3 tools/make_assets.py
	/usr/bin/python3 tools/make_sounds.py

# Every picture in docs/ (the README's and the software centre's) made again from the committed
# runs by driftle-replay; on a fresh clone it leaves docs/ as it is, which the test docs.screenshots
# checks.
screenshots: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS) --target driftle-replay driftle_assets
	docs/screenshots/make.sh $(BUILD)/driftle-replay docs

# Keeps build-web-deps/, the libraries for the web build that take minutes to make again.
clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_PACKAGE) $(BUILD_BENCH) $(BUILD_WEB)
