# The README's commands: make run, make test, make bench.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-sanitize bench soak fuzz clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Checked before anything is installed or built, and said in one line.
ifneq ($(filter run,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY),)
$(error the window needs a graphical session: set DISPLAY or WAYLAND_DISPLAY)
endif
endif

run: build
	@$(BUILD_DIR)/app/kalvendroth

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The unit tests and one end-to-end run under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(MAKE) --no-print-directory build PRESET=sanitize
	@ctest --preset sanitize -j $(JOBS)

bench: build
	@cmake --build --preset $(PRESET) --target bench

soak: build
	@cmake --build --preset $(PRESET) --target soak

FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

clean:
	rm -rf build
