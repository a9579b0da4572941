# Meadow: `make run` builds and starts the game, `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

SOAK_DIR ?= build-soak
SOAK_SEEDS ?= 1 2 3 4
SOAK_EVENTS ?= 100000
SOAK_KILLS ?= 300
# Tests of the SDL backend: the display and picture libraries they load leak where no stack can be
# read, so they run without leak checks (memory errors and undefined behaviour still count).
SOAK_DISPLAY_TESTS = ^window\.|^SdlApp|^PicturePrep|^Render|^Audio
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_FLAGS ?=
CLANG_DIR ?= build-clang

.PHONY: all build run test bench deps test-deps fuzz-deps soak fuzz clang clean format install uninstall

all: build

deps:
	@bash tools/install-deps.sh

test-deps:
	@bash tools/install-deps.sh --test

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/meadow $(ARGS)

test: test-deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every test under ASan and UBSan, then long monkey runs over every scene and the kill -9 runs.
soak: test-deps
	@cmake -S . -B $(SOAK_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEADOW_SANITIZE=ON >/dev/null
	@cmake --build $(SOAK_DIR) -j $(JOBS)
	cd $(SOAK_DIR) && ASAN_OPTIONS=alloc_dealloc_mismatch=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/soak/lsan.supp ctest --output-on-failure -j $(JOBS) -E '$(SOAK_DISPLAY_TESTS)'
	cd $(SOAK_DIR) && ASAN_OPTIONS=alloc_dealloc_mismatch=0:detect_leaks=0 ctest --output-on-failure -j $(JOBS) -R '$(SOAK_DISPLAY_TESTS)'
	@pids=""; for seed in $(SOAK_SEEDS); do \
	  ./$(SOAK_DIR)/tests/meadow_monkey --seed $$seed --events $(SOAK_EVENTS) --quiet \
	    --scripts tests/scenarios --save $(SOAK_DIR)/monkey-$$seed.db & pids="$$pids $$!"; \
	done; status=0; for p in $$pids; do wait $$p || status=1; done; exit $$status
	@# The kill run times the store against 60 frames a second, which a sanitizer's slowdown
	@# would distort: it runs from the normal build.
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target meadow_store_kill
	./$(BUILD_DIR)/tests/meadow_store_kill --kills $(SOAK_KILLS) --seed 1

fuzz-deps:
	@bash tools/install-deps.sh --fuzz

# libFuzzer over scene-file parsing and building (clang), seeded with the shipped scenes and
# prefabs; new inputs collect in $(FUZZ_DIR)/corpus, crashes in $(FUZZ_DIR)/crash-*.
fuzz: fuzz-deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEADOW_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target scene_fuzz
	@mkdir -p $(FUZZ_DIR)/corpus
	cd $(FUZZ_DIR) && ./fuzz/scene_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=./ $(FUZZ_FLAGS) corpus ../assets/scenes ../assets/prefabs

# The same code and tests built with clang.
clang: fuzz-deps test-deps
	@cmake -S . -B $(CLANG_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(CLANG_DIR) -j $(JOBS)
	cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash tools/install-deps.sh --bench
	@bash bench/run.sh $(BUILD_DIR)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)

# Installs under $(PREFIX) (default /usr/local), staged below $(DESTDIR) when given.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR)

# Removes what `make install` laid down; the child's progress in the user's data folder stays.
uninstall:
	@test -f $(BUILD_DIR)/install_manifest.txt || { echo "nothing installed from $(BUILD_DIR)"; exit 1; }
	@sed 's|^|$(DESTDIR)|' $(BUILD_DIR)/install_manifest.txt | xargs -d '\n' rm -f --
	@rm -rf "$(DESTDIR)$(PREFIX)/share/meadow"
