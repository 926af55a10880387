# `make demo`: install what is missing, build, and run a real example.
# `make test`: the same build plus a sanitizer build, then every test.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# The front-end components whose tests also run under ASan/UBSan.
FRONTEND_LABELS ?= base|lexer|parser|config|check|diagnostics|lint|expand|modules|format|driver|wasm|codegen_wasm
# The emitters and the commands that write files run there too: the JavaScript
# emitter's tests have found undefined behaviour the front end's never reach.
SANITIZE_LABELS ?= $(FRONTEND_LABELS)|codegen_js|codegen_dts|output|cli|bundle|cache|golden

PREFIX     ?= /usr/local

# The tests call python3 thousands of times. Behind a version manager's shim
# (pyenv) every call first runs a dozen shell processes, so the tests get the
# interpreter's own directory first on PATH, unless PATH already holds it.
PYTHON_DIR := $(shell python3 -c 'import os, sys; print(os.path.dirname(os.path.realpath(sys.executable)))' 2>/dev/null)
TEST_ENV   := $(if $(PYTHON_DIR),$(if $(filter $(PYTHON_DIR),$(subst :, ,$(PATH))),,PATH="$(PYTHON_DIR):$$PATH"))

.PHONY: all deps build asan demo install test test-main test-asan bench clean

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVA_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# norva and nvdump in $(PREFIX)/bin; the run-time package, as a tree and as
# an npm tarball, in $(PREFIX)/share/norva.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

demo: build
	@bash tools/demo.sh $(BUILD)/norva

test-main: build
	@$(TEST_ENV) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: asan
	@$(TEST_ENV) ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L '$(SANITIZE_LABELS)'

test: test-main test-asan

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVA_BENCH=ON -DNORVA_WERROR=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench
