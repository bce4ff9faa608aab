# Sumora: a desktop free-text line calculator and its command-line filter.
#   make test        install what is missing, build, run every test
#   make run         install what is missing, build, and open the calculator
#   make run-calc    the same, but run sumora-calc over examples/everyday.txt
#   make test-asan   the tests again under AddressSanitizer + UBSan (clang)
#   make fuzz        the libFuzzer targets for a bounded time (FUZZ_SECONDS)
#   make bench       the benchmarks
#   make check-window   drive the Qt window from outside on a virtual display
#                    (scripts/window-suite.sh) and check what it shows
#   make package     build/sumora_<version>_<arch>.deb, the Debian package
#   make check-package  build it, lint it, install it here, try the installed
#                    programs and remove it again (root)
#   make windows     cross-build sumora.exe and sumora-calc.exe for Windows
#                    (MinGW-w64) into build/windows/
#   make package-windows  the zip of both programs and a README.txt, and
#                    the installer sumora-<version>-setup.exe (NSIS)
#   make check-windows    the cross-build, the tests under Wine, the installer
#                    and the window's behaviour suite against sumora.exe
#   make web         the page in the browser: build/web (open index.html)
#   make check-web   build it and drive it in headless Chromium, from
#                    127.0.0.1 and from file://
#   make bench-web   the page's time from an input event to the results
.PHONY: deps deps-package deps-windows build test build-asan test-asan fuzz \
	bench run run-calc check-window package check-package windows \
	package-windows check-windows deps-web web check-web bench-web format

VERSION := $(shell grep -o 'Sumora VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

fuzz: build-asan
	bash scripts/run-fuzzers.sh build/asan $(FUZZ_SECONDS)

bench: build
	@for b in build/default/*_bench; do echo "== $$b"; $$b; done

run: build
	@if [ -z "$${DISPLAY}$${WAYLAND_DISPLAY}" ]; then \
	  echo "make run: no display here; the window needs one (try make run-calc)" >&2; exit 1; fi
	./build/default/src/ui/sumora

run-calc: build
	./build/default/sumora-calc examples/everyday.txt

deps-package:
	@bash scripts/install-deps.sh --package

package: deps-package
	bash scripts/build-package.sh

check-package: deps-package
	bash scripts/check-package.sh

deps-windows:
	@bash scripts/install-deps.sh --windows

windows: deps-windows
	bash scripts/check-windows.sh --build-only

package-windows: deps-windows
	bash scripts/check-windows.sh --installer
	bash scripts/package-windows.sh build/windows $(VERSION)

check-windows: deps-windows build
	bash scripts/check-windows.sh --tests
deps-web:
	@bash scripts/install-deps.sh --web

web: deps-web
	bash scripts/build-web.sh 2

# The generated-lines table is checked against the native sumora-calc.
check-web: web
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target sumora-calc
	cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/check-web.mjs build/web build/default/sumora-calc
	node tests/web/check-languages.mjs build/web build/default/sumora-calc
	node tests/web/check-app.mjs build/web

bench-web: web
	cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/bench-web.mjs build/web

check-window: build
	bash scripts/window-suite.sh --qt build/default/src/ui/sumora


format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
