# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup run test dev bench fuzz format clean

setup:
	@bash scripts/setup

run: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tanglory
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "run: a display is present, playing in a window"; \
	  ./build/release/app/tanglory play --window $(ARGS) || { \
	    echo "run: the window run failed, playing headlessly"; ./build/release/app/tanglory $(ARGS); }; \
	else \
	  echo "run: no display (DISPLAY or WAYLAND_DISPLAY), playing headlessly"; \
	  ./build/release/app/tanglory $(ARGS); \
	fi

# Without a display the window tests run on a virtual X server (they skip when none opens).
test: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a ctest --preset asan -j $(JOBS); \
	else \
	  ctest --preset asan -j $(JOBS); \
	fi
	@JOBS=$(JOBS) bash scripts/check-release-symbols

dev: setup
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; "$$b"; done

# Fuzzes every target under fuzz/ for FUZZ_SECONDS (default 60) each, several at once.
fuzz: setup
	@bash scripts/fuzz

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
