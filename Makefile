# The two commands: `make run` builds and starts drelko, `make test` builds and passes the tests.
JOBS ?= $(shell nproc)

.PHONY: run test test-unit bootstrap build-release build-debug bench portal format format-check clean
.PHONY: install package

bootstrap:
	./scripts/bootstrap

build-release: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-debug: bootstrap
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

run: build-release
	./build/release/host/app/drelko

# After the native tests, the Windows cross build's under Wine (`make test WINDOWS=0` skips them).
WINDOWS ?= 1
test: build-debug
	ctest --preset debug -j $(JOBS)
	@if [ "$(WINDOWS)" != 0 ]; then $(MAKE) --no-print-directory test-windows; fi

# The quick tests only (no property runs, no window): the loop while working.
test-unit: build-debug
	ctest --preset unit -j $(JOBS)

# A game portal on loopback with a fresh data folder holding the sample calendar and update
# manifest; `drelko --portal http://127.0.0.1:8080` talks to it.
PORTAL_DATA ?= build/portal-data
PORTAL_LISTEN ?= 127.0.0.1:8080
portal: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target drelko-portal
	rm -rf $(PORTAL_DATA)
	mkdir -p $(PORTAL_DATA)
	cp -r portal/sample-data/. $(PORTAL_DATA)/
	./build/release/portal/drelko-portal --data $(PORTAL_DATA) --listen $(PORTAL_LISTEN)

# The frame, screen, effects and hub panel benchmarks need a display; without one they run on a
# virtual one.
bench: build-release
	@for b in build/release/bench/bench_*; do echo "== $$b"; \
	    case "$${b##*/}" in bench_frame|bench_screens|bench_effects|bench_hub_panels) needs=1;; *) needs=;; esac; \
	    if [ -n "$$needs" ] && [ -z "$$DISPLAY" ]; then xvfb-run -a $$b; else $$b; fi; done
	./scripts/measure-window build/release/host/app/drelko
	./scripts/measure-animation build/release/host/app/drelko
	EFFECT=snow ./scripts/measure-animation build/release/host/app/drelko
	./scripts/measure-effects build/release/host/app/drelko
	./scripts/bench-startup build/release/host/app/drelko

# Packages (README "Packages"). `make install` puts the release build into PREFIX in the versioned
# layout the game updates itself in (by default the user's own ~/.local, where it may write);
# `make package` leaves the Debian package and the Linux update archive in build/release/packages,
# signed with the minisign secret key DRELKO_SIGNING_KEY names (kept outside this repository).
# The values travel to the tools through the environment, never through a shell's text.
PREFIX ?= $(HOME)/.local
override PREFIX := $(abspath $(PREFIX))
export PREFIX DRELKO_SIGNING_KEY DRELKO_RELEASE_URL DRELKO_RELEASE_NOTES

install: build-release
	cmake --install build/release --prefix "$$PREFIX"

package: build-release
	cmake --build --preset release --target package
	cmake --build --preset release --target update-archive

# --- Windows cross build ---
# The parts with no toolkit (engine, table model, synthesizer, hub and session logic, drelko-cli
# without its store and update commands) built for 64-bit Windows with MinGW-w64 into
# build/windows, and their tests run there under Wine. The full game on Windows:
# packaging/windows/BUILDING.md.
.PHONY: build-windows test-windows
build-windows: bootstrap
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

test-windows: build-windows
	ctest --preset windows -j $(JOBS)
# --- end of the Windows cross build ---

SOURCES = find engine platform table ui session hub host portal tools tests bench -name '*.[ch]pp'

format:
	$(SOURCES) | xargs clang-format -i

format-check: bootstrap
	$(SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
