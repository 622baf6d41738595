# The project's commands. Each first runs scripts/bootstrap, which installs what is missing:
# build, run and install only what the programs need, deb what packaging needs too; test, bench,
# fuzz and format the test tools as well.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all build run test bench fuzz format install deb clean

all: build

# The programs alone: no tests or benchmarks are configured or built.
build:
	@scripts/bootstrap programs
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DNOKTURN_TESTS=OFF -DNOKTURN_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/nokturn

test:
	@scripts/bootstrap test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DNOKTURN_TESTS=ON -DNOKTURN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DNOKTURN_SANITIZE=ON -DNOKTURN_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/bootstrap test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DNOKTURN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b || exit 1; done

fuzz:
	@scripts/bootstrap test
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOKTURN_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	@for f in $(FUZZ_BUILD)/fuzz_*; do \
	  [ -f $$f ] && [ -x $$f ] || continue; \
	  n=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$n $(FUZZ_BUILD)/artifacts; \
	  echo "== $$n for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 -artifact_prefix=$(FUZZ_BUILD)/artifacts/ \
	      $(FUZZ_BUILD)/corpus/$$n fuzz/seeds/$${n#fuzz_} 2>$(FUZZ_BUILD)/$$n.log || { tail -50 $(FUZZ_BUILD)/$$n.log; exit 1; }; \
	  tail -2 $(FUZZ_BUILD)/$$n.log; \
	done

# Rewrites the sources in the tree's format (.clang-format); a test refuses any that differ.
format:
	@scripts/bootstrap test
	@find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i --style=file

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# $(BUILD)/nokturn_<version>_<arch>.deb, from the programs as `make build` makes them.
deb: build
	@scripts/bootstrap package
	@cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
